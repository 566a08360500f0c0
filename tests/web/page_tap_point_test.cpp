#include "app/web/page_tap_point.hpp"

#include "engine/input/on_screen_button.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"

#include "engine/ui_test_support.hpp"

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

// What the page's tap-point query answers for a name: only what a tap there
// would press. The browser test taps what it is told is there; a button that
// shows but does not take taps (the map's Play button after a win, until the
// next node is chosen) must not be offered, or the tap is lost and the test
// waits on a level that never starts.
class PageTapTargetTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        Build();
    }
    // The Play button and the jump pad on one canvas.
    void Build() {
        canvas = MakeCanvas("Canvas");
        play = MakeImage("PlayButton", canvas, {400.0f, 130.0f}, {0.0f, -600.0f});
        playButton = &play->AddComponent<engine::Button>();
        MakeRect("PlayText", play, {200.0f, 60.0f});
        jump = MakeImage("Jump0", canvas, {240.0f, 240.0f}, {300.0f, -700.0f});
        jump->AddComponent<engine::OnScreenButton>().SetControlPath("<Keyboard>/space");
        engine::Canvas::ForceUpdateCanvases();
    }

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* play = nullptr;
    engine::Button* playButton = nullptr;
    engine::SceneObject* jump = nullptr;
};

TEST_F(PageTapTargetTest, AButtonThatTakesTapsIsTappedAtItsCentre) {
    const std::optional<engine::Vector2> p = app::PageTapTarget("PlayButton");
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 540.0f, 0.5f);
    EXPECT_NEAR(p->y, 960.0f - 600.0f, 0.5f);
}

TEST_F(PageTapTargetTest, NothingIsOfferedForAButtonThatWouldNotAnswer) {
    struct Case {
        const char* name;
        void (*make)(PageTapTargetTest&);
    };
    const Case cases[] = {
        {"switched off", [](PageTapTargetTest& t) { t.playButton->SetInteractable(false); }},
        {"covered by a shade",
         [](PageTapTargetTest& t) { MakeImage("Shade", t.canvas, {1080.0f, 1920.0f}); }},
        {"hidden", [](PageTapTargetTest& t) { t.play->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_FALSE(app::PageTapTarget("PlayButton").has_value());
        // Built afresh for the next case.
        engine::Engine::Instance().Reset();
        Build();
    }
}

TEST_F(PageTapTargetTest, AnOnScreenControlIsTappedWhereATouchReachesIt) {
    const std::optional<engine::Vector2> p = app::PageTapTarget("Jump0");
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 540.0f + 300.0f, 120.0f);
    EXPECT_NEAR(p->y, 960.0f - 700.0f, 120.0f);
    // Covered, it takes no touch.
    MakeImage("Shade", canvas, {1080.0f, 1920.0f});
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(app::PageTapTarget("Jump0").has_value());
    EXPECT_FALSE(app::PageTapTarget("NoSuchThing").has_value());
}

} // namespace
