/*
 * Checks the parts of the UI that adapt to the window's shape: a phone-shaped column, a backdrop
 * that covers the whole window, and the root canvas itself. The fixture builds a window with a
 * canvas and a column, and the tests run frames so that these parts fit themselves before
 * rectangles are read. Two long tests let the layout settle and then disturb one thing after
 * another, so that skipping work on quiet frames cannot hide a missed change. The last test covers
 * the drawing order of particles among images.
 */
#include "engine/particles/particle_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas_draw_order.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/safe_area_column.hpp"
#include "engine/ui/screen_fill.hpp"
#include "engine/ui/ui_draw_item.hpp"
#include "engine/ui_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::SceneObject;

// A window of the given size with a root canvas scaled to a 1080 × 1920
// reference by height, and the screens' column inside it.
class ScreenShapeTest : public UiTest {
protected:
    void TearDown() override {
        // The screen size is set through static calls and would outlast the fixture, so it is
        // reset before the base class tears down.
        engine::Screen::Reset();
        UiTest::TearDown();
    }
    SceneObject* Window(int width, int height) {
        engine::Screen::SetSize(width, height);
        SceneObject* canvas = MakeCanvas("Canvas");
        canvas->AddComponent<engine::CanvasScaler>();
        engine::Canvas::ForceUpdateCanvases();
        // The column starts with no size at all; its component gives it one when a frame runs, so
        // callers need Frames() before they measure it.
        SceneObject* column = MakeRect("Column", canvas, {0.0f, 0.0f});
        column->AddComponent<engine::SafeAreaColumn>();
        return column;
    }
};

// A window size and the column expected in it.
struct WindowCase {
    int width, height;
    Rect column; // screen pixels
};

// The fixture already derives from a test class, so only the parameter interface is added; a
// second test base would make the inheritance ambiguous.
class SafeColumnTest : public ScreenShapeTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SafeColumnTest, IsThePhoneShapedMiddleOfTheWindowAtFullHeight) {
    const WindowCase& c = GetParam();
    SceneObject* column = Window(c.width, c.height);
    Frames(1);
    const Rect r = RectOf(*column).ScreenRect();
    EXPECT_NEAR(r.x, c.column.x, 0.5f);
    EXPECT_NEAR(r.y, c.column.y, 0.5f);
    EXPECT_NEAR(r.width, c.column.width, 0.5f);
    EXPECT_NEAR(r.height, c.column.height, 0.5f);
}

// The column is as wide as 9/16 of the height, or the window's width if that is less. At 1280 ×
// 720 that is 405, which leaves (1280 − 405) / 2 = 437.5 on either side; at 1080 × 2400 it would
// be 1350, so the width of 1080 is kept.
INSTANTIATE_TEST_SUITE_P(Windows, SafeColumnTest,
                         ::testing::Values(WindowCase{540, 960, {0, 0, 540, 960}},
                                           WindowCase{1080, 1920, {0, 0, 1080, 1920}},
                                           WindowCase{1280, 720, {437.5f, 0, 405, 720}},
                                           WindowCase{1920, 1080, {656.25f, 0, 607.5f, 1080}},
                                           // A phone narrower than 9:16 keeps its whole width.
                                           WindowCase{1080, 2400, {0, 0, 1080, 2400}}));

TEST_F(ScreenShapeTest, ColumnFollowsAWindowTurnedOnItsSide) {
    SceneObject* column = Window(540, 960);
    Frames(1);
    EXPECT_NEAR(RectOf(*column).ScreenRect().width, 540.0f, 0.5f);
    engine::Screen::SetSize(1280, 720);
    // The canvas is refitted first, so that the column measures itself against the new size when
    // the frame runs.
    engine::Canvas::ForceUpdateCanvases();
    Frames(1);
    EXPECT_NEAR(RectOf(*column).ScreenRect().width, 405.0f, 0.5f);
    EXPECT_NEAR(RectOf(*column).ScreenRect().x, 437.5f, 0.5f);
}

TEST_F(ScreenShapeTest, ScreenFillCoversTheWholeWindowFromInsideTheColumn) {
    SceneObject* column = Window(1280, 720);
    // The panel is off centre and smaller than the window, so the backdrop has to make up for its
    // parent's place and size and cannot simply stretch to fill it.
    SceneObject* panel = MakeRect("Panel", column, {300.0f, 300.0f}, {40.0f, -60.0f});
    SceneObject* backdrop = MakeImage("Backdrop", panel, {10.0f, 10.0f});
    backdrop->AddComponent<engine::ScreenFill>();
    Frames(1);
    const Rect r = RectOf(*backdrop).ScreenRect();
    EXPECT_NEAR(r.x, 0.0f, 0.5f);
    EXPECT_NEAR(r.y, 0.0f, 0.5f);
    EXPECT_NEAR(r.width, 1280.0f, 0.5f);
    EXPECT_NEAR(r.height, 720.0f, 0.5f);
}

// Once in place the fill has nothing to do from frame to frame, until
// something it depends on changes: each change below has to be followed.
TEST_F(ScreenShapeTest, ScreenFillFollowsEveryChangeAroundItAfterSettling) {
    SceneObject* column = Window(1280, 720);
    SceneObject* panel = MakeRect("Panel", column, {300.0f, 300.0f}, {40.0f, -60.0f});
    SceneObject* other = MakeRect("Other", column, {200.0f, 100.0f}, {-100.0f, 50.0f});
    SceneObject* backdrop = MakeImage("Backdrop", panel, {10.0f, 10.0f});
    backdrop->AddComponent<engine::ScreenFill>();
    auto& rect = RectOf(*backdrop);
    int screenW = 1280;
    int screenH = 720;
    // Holds the screen size by reference and so follows later changes to it. Three frames are run,
    // so a fill that is right once and then drifts is caught too.
    auto expectCovers = [&](const char* after) {
        Frames(3);
        const Rect r = rect.ScreenRect();
        EXPECT_NEAR(r.x, 0.0f, 0.5f) << after;
        EXPECT_NEAR(r.y, 0.0f, 0.5f) << after;
        EXPECT_NEAR(r.width, static_cast<float>(screenW), 0.5f) << after;
        EXPECT_NEAR(r.height, static_cast<float>(screenH), 0.5f) << after;
    };
    expectCovers("the first frames");

    screenW = 540;
    screenH = 960;
    engine::Screen::SetSize(screenW, screenH);
    engine::Canvas::ForceUpdateCanvases();
    expectCovers("the window turned");
    // From here on the changes pile up: nothing is put back, and each step starts from the state
    // the previous one left.
    RectOf(*panel).SetAnchoredPosition({-120.0f, 200.0f});
    expectCovers("its parent moved");
    // The two axes get different factors, so mixing them up would show in the width or the height.
    RectOf(*column).SetLocalScale({0.5f, 0.75f, 1.0f});
    expectCovers("the column above it scaled");
    rect.SetSizeDelta({10.0f, 10.0f});
    expectCovers("it was resized");
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    expectCovers("it was anchored to a corner");
    rect.SetPivot({0.0f, 1.0f});
    expectCovers("its pivot moved");
    rect.SetAnchoredPosition({300.0f, -40.0f});
    expectCovers("it was moved");
    // The local values are kept, so the backdrop lands in the wrong place under its new parent and
    // has to be fitted again.
    backdrop->transform().SetParent(&other->transform(), false);
    expectCovers("it moved to another parent");
    // Checks that the new parent is now the one being followed.
    RectOf(*other).SetSizeDelta({20.0f, 900.0f});
    expectCovers("its new parent was resized");
}

// A root canvas is fitted before every frame; once fitted, each change
// below has to be followed all the same.
TEST_F(ScreenShapeTest, ARootCanvasFollowsEveryChangeAfterSettling) {
    engine::Screen::SetSize(540, 960);
    SceneObject* canvasObject = MakeCanvas("Canvas");
    auto& scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    auto* canvas = canvasObject->GetComponent<engine::Canvas>();
    SceneObject* holder = MakeCanvas("Holder");
    auto& rect = RectOf(*canvasObject);
    // Checks the scale factor along with the rectangle, since the same screen area can be covered
    // with a different scale.
    auto expectFitted = [&](float width, float height, float scale, const char* after) {
        Frames(3);
        const Rect r = rect.ScreenRect();
        EXPECT_NEAR(r.x, 0.0f, 0.5f) << after;
        EXPECT_NEAR(r.y, 0.0f, 0.5f) << after;
        EXPECT_NEAR(r.width, width, 0.5f) << after;
        EXPECT_NEAR(r.height, height, 0.5f) << after;
        EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f) << after;
    };
    expectFitted(540.0f, 960.0f, 0.5f, "the first frames");

    engine::Screen::SetSize(1280, 720);
    // The height decides, at 720 / 1920 = 0.375, because 1280 / 1080 is larger.
    expectFitted(1280.0f, 720.0f, 0.375f, "the window turned");
    // A plain field is written and the window stays the same, so the canvas has to notice the new
    // value by itself. The scale becomes 720 / 1440 = 0.5.
    scaler.referenceResolution = {1080.0f, 1440.0f};
    expectFitted(1280.0f, 720.0f, 0.5f, "the scaler's reference changed");
    // A root canvas owns its position, scale, size and pivot, so the values set here and in the
    // steps below are overridden and the expected result stays the same.
    rect.SetPosition({100.0f, 40.0f, 0.0f});
    expectFitted(1280.0f, 720.0f, 0.5f, "it was moved");
    rect.SetLocalScale({2.0f, 2.0f, 1.0f});
    expectFitted(1280.0f, 720.0f, 0.5f, "it was scaled");
    rect.SetSizeDelta({10.0f, 10.0f});
    expectFitted(1280.0f, 720.0f, 0.5f, "it was resized");
    rect.SetPivot({0.0f, 0.0f});
    expectFitted(1280.0f, 720.0f, 0.5f, "its pivot moved");

    // Under another canvas it is no longer a root, and is left where it is put.
    canvasObject->transform().SetParent(&holder->transform(), false);
    Frames(1);
    // Set after a frame has run under the new parent; the later frames must not fit it to the
    // screen again.
    rect.SetSizeDelta({10.0f, 10.0f});
    Frames(3);
    EXPECT_NEAR(rect.rect().width, 10.0f, 1e-3f);
    // Out again, it is a root and fitted once more.
    canvasObject->transform().SetParent(nullptr, true);
    expectFitted(1280.0f, 720.0f, 0.5f, "it became a root again");
}

TEST_F(ScreenShapeTest, UiParticlesTakeTheirPlaceInTheCanvasOrderForTheRenderer) {
    SceneObject* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {100.0f, 100.0f});
    SceneObject* effect = MakeRect("Sparks", canvas, {10.0f, 10.0f});
    effect->AddComponent<engine::ParticleSystem>();
    MakeImage("Front", canvas, {100.0f, 100.0f});

    std::vector<engine::UIDrawItem> items;
    // Items come in the order of the canvas's children, so the effect is drawn over "Back" and
    // under "Front".
    engine::CanvasDrawOrder::CollectWithParticles(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->gameObject().name, "Back");
    // An entry for particles has no graphic, so code that walks this list has to check which of
    // the two pointers is set.
    EXPECT_EQ(items[1].graphic, nullptr);
    ASSERT_NE(items[1].particles, nullptr);
    EXPECT_EQ(&items[1].particles->gameObject(), effect);
    EXPECT_EQ(items[2].graphic->gameObject().name, "Front");

    // Hit-testing sees graphics only.
    engine::CanvasDrawOrder::Collect(items);
    EXPECT_EQ(items.size(), 2u);
}

} // namespace
