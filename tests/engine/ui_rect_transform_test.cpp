/*
 * Checks the rectangle arithmetic of UI elements: how anchors, pivot, size and anchored position
 * become a place on screen, and how a root canvas scales itself to the window. Tests build a small
 * tree under a canvas, change one element or the screen size, and compare corners or screen
 * rectangles with hand-worked numbers. Unless a test sets another screen size, the canvas is 1080
 * × 1920 with one unit per pixel and its centre at (540, 960). After a size change on an existing
 * canvas, ForceUpdateCanvases() has to run before anything is read.
 */
#include "engine/render/screen.hpp"
#include "engine/resources.hpp"
#include "engine/template.hpp"
#include "engine/ui/canvas_scaler.hpp"

#include "engine/ui_test_support.hpp"

#include <array>

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

namespace {

using RectTransformTest = UiTest;

// Compares the four corners in the order GetWorldCorners() fills them: lower left, upper left,
// upper right, lower right. Code that picks a corner by its index depends on this order.
void ExpectCorners(const RectTransform& rt, Vector2 lowerLeft, Vector2 upperRight) {
    std::array<Vector3, 4> c;
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, lowerLeft.x, 1e-3f);
    EXPECT_NEAR(c[0].y, lowerLeft.y, 1e-3f);
    EXPECT_NEAR(c[1].x, lowerLeft.x, 1e-3f);
    EXPECT_NEAR(c[1].y, upperRight.y, 1e-3f);
    EXPECT_NEAR(c[2].x, upperRight.x, 1e-3f);
    EXPECT_NEAR(c[2].y, upperRight.y, 1e-3f);
    EXPECT_NEAR(c[3].x, upperRight.x, 1e-3f);
    EXPECT_NEAR(c[3].y, lowerLeft.y, 1e-3f);
}

TEST_F(RectTransformTest, CentredElementOnTheReferenceCanvas) {
    SceneObject* canvas = MakeCanvas("Canvas");
    EXPECT_EQ(RectOf(*canvas).rect().size(), Vector2(1080.0f, 1920.0f));
    SceneObject* panel = MakeRect("Panel", canvas, {200.0f, 100.0f});
    // Half the size on either side of the canvas's centre: 540 ± 100 and 960 ± 50.
    ExpectCorners(RectOf(*panel), {440.0f, 910.0f}, {640.0f, 1010.0f});
    EXPECT_EQ(RectOf(*panel).ScreenRect(), Rect::MinMax(440.0f, 910.0f, 640.0f, 1010.0f));

    RectOf(*panel).SetAnchoredPosition({-100.0f, 50.0f});
    ExpectCorners(RectOf(*panel), {340.0f, 960.0f}, {540.0f, 1060.0f});
}

TEST_F(RectTransformTest, CanvasScalesToTheScreenHeight) {
    // Set before the canvas is made, so the canvas is fitted to this size from the start and needs
    // no forced update.
    Screen::SetSize(540, 960);
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvas, {200.0f, 100.0f});
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    // The centre is now (270, 480), and half the panel is 100 × 0.5 = 50 wide and 50 × 0.5 = 25
    // high.
    ExpectCorners(RectOf(*panel), {220.0f, 455.0f}, {320.0f, 505.0f});

    // A landscape window keeps the full reference height and gains width.
    Screen::SetSize(1920, 1080);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectOf(*canvas).rect().height, 1920.0f);
    // The scale is 1080 / 1920 = 0.5625, so 1920 pixels of width hold about 3413 canvas units.
    EXPECT_NEAR(RectOf(*canvas).rect().width, 1920.0f * 1920.0f / 1080.0f, 1e-2f);
    ExpectCorners(RectOf(*panel), {960.0f - 56.25f, 540.0f - 28.125f}, {960.0f + 56.25f, 540.0f + 28.125f});

    canvas->AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.0f; // match the width instead
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 1920.0f / 1080.0f, 1e-4f);
}

// A phone taller than 9:16 (a 390 x 844 page at three device pixels per
// point) would cut the sides off a layout scaled by its height: the third
// heart of the HUD ran into the score plate there. The default scaling and
// an expanding scaler keep the reference width and give the extra height.
TEST_F(RectTransformTest, CanvasKeepsTheReferenceWidthOnAPhoneTallerThanTheReference) {
    Screen::SetSize(1170, 2532);
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* corner = MakeRect("UpperRight", canvas, {100.0f, 100.0f});
    RectOf(*corner).SetAnchors({1, 1}, {1, 1});
    RectOf(*corner).SetPivot({1, 1});
    Canvas::ForceUpdateCanvases();
    // Scaling by height would give 2532 / 1920, about 1.32, and the 1080 units of width would then
    // need some 1424 pixels where only 1170 exist.
    const float byWidth = 1170.0f / 1080.0f;
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), byWidth, 1e-4f);
    EXPECT_NEAR(RectOf(*canvas).rect().width, 1080.0f, 1e-2f);
    EXPECT_NEAR(RectOf(*canvas).rect().height, 2532.0f / byWidth, 1e-1f);
    const Rect r = RectOf(*corner).ScreenRect();
    // An element pinned to the upper right corner has to end exactly at the window's edges, which
    // shows that nothing is cut off.
    EXPECT_NEAR(r.xMax(), 1170.0f, 0.05f);
    EXPECT_NEAR(r.yMax(), 2532.0f, 0.05f);
    EXPECT_NEAR(r.width, 100.0f * byWidth, 0.05f);

    struct Case {
        const char* name;
        engine::CanvasScaler::ScreenMatchMode mode;
        float match;
        int width, height;
        float scale;
    };
    using Mode = engine::CanvasScaler::ScreenMatchMode;
    // Expanding takes the smaller of the width and height ratios. Those three rows use different
    // match values to show that the mode ignores them; the last row matches the height and so gets
    // the larger ratio on a tall phone.
    const Case cases[] = {
        {"expand, tall phone: by width", Mode::Expand, 1.0f, 1170, 2532, 1170.0f / 1080.0f},
        {"expand, landscape: by height", Mode::Expand, 0.0f, 1280, 720, 720.0f / 1920.0f},
        {"expand, the reference shape", Mode::Expand, 0.5f, 540, 960, 0.5f},
        {"match the height, tall phone", Mode::MatchWidthOrHeight, 1.0f, 1170, 2532, 2532.0f / 1920.0f},
    };
    // One scaler serves all the cases, so mode, match value and screen size are all set again for
    // each before the canvas is updated.
    auto& scaler = canvas->AddComponent<engine::CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        Screen::SetSize(c.width, c.height);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndStretch) {
    SceneObject* canvas = MakeCanvas("Canvas");
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Rect expected; // screen rectangle
    };
    // The size is added to the span between the anchors. With equal anchors it is the size itself;
    // stretched over the canvas, −40 gives 1080 − 40 = 1040. The position runs from the anchor to
    // the pivot: in the first row the upper left corner is at (10, 1920 − 20), so the lower edge
    // is at 1900 − 50 = 1850.
    const Case cases[] = {
        {"upper left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, Rect(10, 1850, 100, 50)},
        {"lower right, pivot centre",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {100, 50},
         {-50, 25},
         Rect(980, 0, 100, 50)},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -100},
         {0, 0},
         Rect(20, 50, 1040, 1820)},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, Rect(0, 1720, 1080, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = MakeRect(c.name, canvas, c.size);
        RectTransform& rt = RectOf(*o);
        // Anchors and pivot are set after the size and before the position, and the expected
        // values take the size and position exactly as given in the table.
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        Rect r = rt.ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvas, {400.0f, 400.0f});
    SceneObject* corner = MakeRect("Corner", panel, {20.0f, 20.0f});
    RectOf(*corner).SetAnchors({1, 1}, {1, 1});
    RectOf(*corner).SetPivot({1, 1});
    // The panel spans 340 to 740 across and 760 to 1160 up, and the child sits inside its upper
    // right corner.
    EXPECT_EQ(RectOf(*corner).ScreenRect(), Rect::MinMax(720, 1140, 740, 1160));
    RectOf(*panel).SetSizeDelta({600.0f, 400.0f});
    // Widening by 200 about the centre pivot moves the right edge by 100, and the child goes with
    // it although nothing was set on it.
    EXPECT_EQ(RectOf(*corner).ScreenRect(), Rect::MinMax(820, 1140, 840, 1160));
    EXPECT_EQ(RectOf(*corner).anchoredPosition(), Vector2(0.0f, 0.0f));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvas, {100.0f, 100.0f});
    RectTransform& rt = RectOf(*panel);
    rt.SetAnchors({0, 0}, {0, 0});
    // The anchor is the canvas's lower left corner, which is the world origin here, so world and
    // anchored positions agree.
    rt.SetPosition({300.0f, 400.0f, 0.0f});
    EXPECT_NEAR(rt.anchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 400.0f, 1e-3f);
    rt.SetAnchoredPosition3D({10.0f, 20.0f, 5.0f});
    // The local position is relative to the canvas's centre pivot.
    EXPECT_EQ(rt.localPosition(), Vector3(10.0f - 540.0f, 20.0f - 960.0f, 5.0f));
    EXPECT_EQ(rt.anchoredPosition3D(), Vector3(10.0f, 20.0f, 5.0f));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* left = MakeRect("Left", canvas, {200.0f, 200.0f}, {-300.0f, 0.0f});
    SceneObject* right = MakeRect("Right", canvas, {200.0f, 200.0f}, {300.0f, 0.0f});
    SceneObject* item = MakeRect("Item", left, {20.0f, 20.0f}, {10.0f, 10.0f});
    const Rect before = RectOf(*item).ScreenRect();
    // Passing true keeps the place on screen. The item's centre is at x 250 and the new parent's
    // at 840, so the anchored x becomes 250 − 840 = −590.
    RectOf(*item).SetParent(&right->transform(), true);
    EXPECT_EQ(RectOf(*item).ScreenRect(), before);
    EXPECT_NEAR(RectOf(*item).anchoredPosition().x, -590.0f, 1e-3f);

    // Passing false keeps the anchored values instead, so the item moves on screen along with the
    // change of parent.
    RectOf(*item).SetParent(&left->transform(), false);
    EXPECT_EQ(RectOf(*item).anchoredPosition(), Vector2(-590.0f, 10.0f)) << "local values kept";
}

TEST_F(RectTransformTest, CopiesKeepTheirRectangle) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvas, {120.0f, 60.0f}, {5.0f, 6.0f});
    RectOf(*panel).SetPivot({0.0f, 1.0f});
    SceneObject* copy = engine::Instantiate(*panel, &canvas->transform());
    // The copy has to get a RectTransform as well, since a plain transform would lose the size,
    // anchors and pivot. The assertion stops the test before a null pointer is used.
    auto* rt = dynamic_cast<RectTransform*>(&copy->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->sizeDelta(), Vector2(120.0f, 60.0f));
    EXPECT_EQ(rt->pivot(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(rt->ScreenRect(), RectOf(*panel).ScreenRect());

    // The builder sizes its root through RectOf(), so the root must be created with a
    // RectTransform, which the last argument provides.
    engine::Resources::RegisterTemplate(engine::Template{"Cell",
                                                         [](SceneObject& root) {
                                                             RectOf(root).SetSizeDelta({30.0f, 40.0f});
                                                         },
                                                         &SceneObject::CreateWith<RectTransform>});
    SceneObject* cell = engine::Instantiate(*engine::Resources::LoadTemplate("Cell"), &canvas->transform());
    ASSERT_NE(dynamic_cast<RectTransform*>(&cell->transform()), nullptr);
    EXPECT_EQ(RectOf(*cell).rect().size(), Vector2(30.0f, 40.0f));
}

TEST_F(RectTransformTest, InsetFromParentEdges) {
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* o = MakeRect("Bar", canvas, {10.0f, 10.0f});
    RectOf(*o).SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 100.0f, 50.0f);
    // Each call sets one axis only, so this one must leave the vertical placement from the call
    // before intact. The upper edge is 100 below the top and the lower edge 150 below it.
    RectOf(*o).SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30.0f, 200.0f);
    EXPECT_EQ(RectOf(*o).ScreenRect(), Rect(30.0f, 1920.0f - 150.0f, 200.0f, 50.0f));
}

} // namespace
