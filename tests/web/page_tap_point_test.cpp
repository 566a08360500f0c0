#include "app/web/page_tap_point.hpp"

#include "engine/render/screen.hpp"

#include <gtest/gtest.h>

namespace {

class PageTapPointTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::Reset(); }
};

TEST_F(PageTapPointTest, ReferencePointsLandOnTheCanvasAsLaidOutOnThePage) {
    struct Case {
        double pageWidth, pageHeight, ratio;
        engine::Vector2 reference;
        double x, y;
    };
    // A phone taller than 9:16 keeps the reference width across its page and
    // has more reference height than 1920.
    const float phoneHeight = 2532.0f * 1080.0f / 1170.0f;
    const Case cases[] = {
        // Phone: the reference space's centre and corners on the page.
        {390, 844, 3, {540, phoneHeight / 2.0f}, 195, 422},
        {390, 844, 3, {540, 0}, 195, 844},
        {390, 844, 3, {0, phoneHeight}, 0, 0},
        {390, 844, 3, {1080, 0}, 390, 844},
        // A landscape page: the canvas starts after the left bar.
        {1280, 720, 1, {540, 960}, 640, 360},
        {1280, 720, 1, {540, 1920}, 640, 0},
        // The same page at twice the pixels: page coordinates do not change.
        {1280, 720, 2, {540, 960}, 640, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageWidth) + " x " + std::to_string(c.pageHeight));
        const platform::CanvasLayout layout = platform::CanvasLayout::For(c.pageWidth, c.pageHeight, c.ratio);
        engine::Screen::SetSize(layout.pixelWidth, layout.pixelHeight);
        const app::PagePoint p = app::PageTapPoint(c.reference, layout);
        EXPECT_NEAR(p.x, c.x, 0.5);
        EXPECT_NEAR(p.y, c.y, 0.5);
    }
}

} // namespace
