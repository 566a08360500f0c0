/*
 * Tests the two questions a DrawList answers about the frame already on screen: whether a new
 * frame looks the same (LooksLike), and which pixels differ (ChangedRegion). Screen builds one
 * small reference frame, the tests edit fresh copies of it, and each copy is compared with the
 * unedited one. Quads are placed in window pixels while models go through the camera matrix, so
 * model shifts are written as multiples of PIXEL_X. ChangedRegion returns false when the change
 * cannot be bounded, which is a different answer from true with an empty region.
 */
#include "platform/sdl_gl/draw_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Screen's background quad spells out the same 540 x 960, so the two must change together.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// Identity camera: one unit of x is WIDTH / 2 pixels, of y HEIGHT / 2.
constexpr float PIXEL_X = 2.0f / WIDTH;

// The edits below pick elements by index, so the order of the pushes matters: overlay[0] is the
// bar, overlay[1] the glyph and meshes[0] the only model.
platform::DrawList Screen() {
    platform::DrawList list;
    list.background.push_back(platform::DrawList::Quad::Rect(0, 0, 540, 960, {1, 1, 1, 1}, 2, 0, 0, 1, 1));
    list.overlay.push_back(platform::DrawList::Quad::Rect(70, 800, 270.25f, 830, {1, 1, 1, 1}, 0, 0.1f, 0.1f,
                                                         0.2f, 0.2f));
    list.overlay.push_back(platform::DrawList::Quad::Rect(100, 100, 140, 140, {0, 0, 0, 0.5f}, 1));
    platform::DrawList::Mesh mesh{};
    mesh.kind = platform::PrimitiveKind::Box;
    // Ones on the diagonal make an identity matrix. The camera gets the same one, so w stays 1 and
    // the model's origin lands at the window's centre, (270, 480).
    mesh.model[0] = mesh.model[5] = mesh.model[10] = mesh.model[15] = 1.0f;
    list.viewProjection = mesh.model;
    mesh.color = {1, 0, 0, 1};
    list.meshes.push_back(mesh);
    return list;
}

// One edit, made in place on a fresh Screen(), with the answer expected from LooksLike.
struct Change {
    std::string what;
    std::function<void(platform::DrawList&)> apply;
    bool looksTheSame;
};

TEST(DrawListTest, ADrawListLooksLikeTheShownOneOnlyWhenNothingMovedAPixelOrChangedItsLook) {
    // Many edits come in pairs on either side of a limit, such as 0.9 and 1.5 px for the glyph. In
    // xy the even indices are x and the odd ones y. Adding 0.02 to model[1] raises a corner at x =
    // 0.5 by 0.01 units, or 4.8 px. Moving model[14] shifts no corner on screen under this camera,
    // so depth must count by itself. A NaN compares false with everything, so a plain "differs by
    // more than the slack" test would miss it.
    const Change changes[] = {
        {"nothing", [](platform::DrawList&) {}, true},
        {"a bar grown by a fifth of a pixel", [](platform::DrawList& l) { l.overlay[0].xy[2] += 0.2f; }, true},
        {"a bar grown by a pixel", [](platform::DrawList& l) { l.overlay[0].xy[2] += 1.0f; }, false},
        {"a glyph moved by 0.9 px", [](platform::DrawList& l) {
             for (size_t i = 0; i < 8; i += 2) {
                 l.overlay[1].xy[i] += 0.9f;
             }
         }, true},
        {"a glyph moved by 1.5 px", [](platform::DrawList& l) {
             for (size_t i = 0; i < 8; i += 2) {
                 l.overlay[1].xy[i] += 1.5f;
             }
         }, false},
        {"a shade a fifth of a level darker", [](platform::DrawList& l) { l.overlay[1].color[3] += 0.2f / 255.0f; }, true},
        {"a fade two levels on", [](platform::DrawList& l) { l.overlay[1].color[3] += 2.0f / 255.0f; }, false},
        {"another picture page", [](platform::DrawList& l) { l.overlay[0].texture = 3; }, false},
        {"another part of the page", [](platform::DrawList& l) { l.overlay[0].uv[0] += 0.01f; }, false},
        {"one quad more", [](platform::DrawList& l) { l.overlay.push_back(l.overlay[1]); }, false},
        {"a full-screen card on top", [](platform::DrawList& l) { l.topmost.push_back(l.background[0]); }, false},
        {"a model moved a fifth of a pixel", [](platform::DrawList& l) { l.meshes[0].model[12] += 0.2f * PIXEL_X; },
         true},
        {"a model moved two pixels", [](platform::DrawList& l) { l.meshes[0].model[12] += 2.0f * PIXEL_X; }, false},
        {"a model turned its corners a few pixels", [](platform::DrawList& l) { l.meshes[0].model[1] += 0.02f; },
         false},
        {"a model came nearer", [](platform::DrawList& l) { l.meshes[0].model[14] -= 0.01f; }, false},
        {"a model changed colour", [](platform::DrawList& l) { l.meshes[0].color[1] += 0.1f; }, false},
        {"another shape in the same place", [](platform::DrawList& l) { l.meshes[0].kind = platform::PrimitiveKind::Sphere; },
         false},
        {"the camera moved a fifth of a pixel", [](platform::DrawList& l) { l.viewProjection[12] += 0.2f * PIXEL_X; },
         true},
        {"the camera moved three pixels", [](platform::DrawList& l) { l.viewProjection[12] += 3.0f * PIXEL_X; },
         false},
        {"the light turned", [](platform::DrawList& l) { l.lightDirection[0] += 0.01f; }, false},
        {"one model more", [](platform::DrawList& l) { l.overlayMeshes.push_back(l.meshes[0]); }, false},
        {"a corner not a number", [](platform::DrawList& l) { l.overlay[0].xy[0] = std::nanf(""); }, false},
    };
    const platform::DrawList shown = Screen();
    for (const Change& c : changes) {
        // Built anew each time so that edits do not pile up from one case to the next.
        platform::DrawList now = Screen();
        c.apply(now);
        EXPECT_EQ(now.LooksLike(shown, WIDTH, HEIGHT), c.looksTheSame) << c.what;
    }
}

TEST(DrawListTest, SlowMotionIsMeasuredFromTheFrameOnScreenSoItNeverAddsUp) {
    platform::DrawList shown = Screen();
    platform::DrawList now = Screen();
    int drawn = 0;
    // A bar growing by a tenth of a pixel a frame for 100 frames: 10 px.
    for (int frame = 0; frame < 100; ++frame) {
        // Indices 2 and 4 are the x of the two right-hand corners; moving both keeps the bar a
        // rectangle.
        now.overlay[0].xy[2] += 0.1f;
        now.overlay[0].xy[4] += 0.1f;
        if (!now.LooksLike(shown, WIDTH, HEIGHT)) {
            // The reference moves only when a frame is drawn. Compared with the previous frame
            // instead, each step would be 0.1 px, always within the slack, and the bar would never
            // be redrawn.
            shown = now;
            ++drawn;
        }
        EXPECT_LT(std::fabs(now.overlay[0].xy[2] - shown.overlay[0].xy[2]), platform::DrawList::POSITION_SLACK);
    }
    // With a slack of about one pixel, 10 px of growth needs about ten redraws; one either way
    // allows for rounding in the repeated additions.
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
}

// Whether `r` holds the pixels from (x0, y0) to (x1, y1) and reaches no
// more than `slack` pixels past them on any side.
::testing::AssertionResult Holds(const platform::ScreenRect& r, float x0, float y0, float x1, float y1, float slack) {
    const float rx0 = static_cast<float>(r.x), ry0 = static_cast<float>(r.y);
    const float rx1 = rx0 + static_cast<float>(r.width), ry1 = ry0 + static_cast<float>(r.height);
    const auto shown = "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
                       std::to_string(r.height) + "]";
    // Too small a region is the worse error, as stale pixels would stay on screen, so it is tested
    // first. An empty region fails here as well.
    if (rx0 > x0 || ry0 > y0 || rx1 < x1 || ry1 < y1) {
        return ::testing::AssertionFailure() << shown << " misses part of what changed";
    }
    // For a right edge at 270.45 and a slack of 4, the region may end anywhere from 270.45 to
    // 274.45.
    if (x0 - rx0 > slack || y0 - ry0 > slack || rx1 - x1 > slack || ry1 - y1 > slack) {
        return ::testing::AssertionFailure() << shown << " reaches far past what changed";
    }
    return ::testing::AssertionSuccess();
}

// The region redrawn is every pixel a changed thing covered or covers, and
// little more; anything that cannot be bounded redraws the whole screen.
TEST(DrawListTest, TheChangedRegionHoldsWhatMovedBeforeAndAfterOrIsTheWholeScreen) {
    const platform::DrawList shown = Screen();
    platform::ScreenRect region;
    // True with an empty region means there is nothing to redraw.
    ASSERT_TRUE(Screen().ChangedRegion(shown, WIDTH, HEIGHT, region));
    EXPECT_TRUE(region.empty()) << "nothing changed";

    platform::DrawList grown = Screen();
    grown.overlay[0].xy[2] += 0.2f;
    grown.overlay[0].xy[4] += 0.2f;
    ASSERT_TRUE(grown.ChangedRegion(shown, WIDTH, HEIGHT, region));
    // The region takes in the whole bar from x = 70, not just the strip that was added. Even a
    // change this far below a pixel is reported here.
    EXPECT_TRUE(Holds(region, 70, 800, 270.45f, 830, 4)) << "a bar grown by a fifth of a pixel";

    platform::DrawList moved = Screen();
    // Eight floats are four corners, so this shifts the whole glyph by (30, 5). It goes from
    // 100..140 both ways to 130..170 across and 105..145 down, and the region must join both
    // places.
    for (size_t i = 0; i < 8; i += 2) {
        moved.overlay[1].xy[i] += 30.0f;
        moved.overlay[1].xy[i + 1] += 5.0f;
    }
    ASSERT_TRUE(moved.ChangedRegion(shown, WIDTH, HEIGHT, region));
    EXPECT_TRUE(Holds(region, 100, 100, 170, 145, 4)) << "a glyph moved: where it was and where it is";

    platform::DrawList recoloured = Screen();
    recoloured.overlay[1].color[0] = 0.5f;
    ASSERT_TRUE(recoloured.ChangedRegion(shown, WIDTH, HEIGHT, region));
    EXPECT_TRUE(Holds(region, 100, 100, 140, 140, 4)) << "a glyph changed colour in place";

    // A small model (a tenth of the box) moved a few pixels right.
    platform::DrawList small = Screen();
    // At full size the box would be 270 px wide; a tenth of that leaves room to tell a tight
    // region from the whole screen.
    small.meshes[0].model[0] = small.meshes[0].model[5] = small.meshes[0].model[10] = 0.1f;
    platform::DrawList smallMoved = small;
    smallMoved.meshes[0].model[12] += 6.0f * PIXEL_X;
    ASSERT_TRUE(smallMoved.ChangedRegion(small, WIDTH, HEIGHT, region));
    // Its box: 0.05 units either side across (13.5 px), 0.1 up and down (48 px).
    EXPECT_TRUE(Holds(region, 270 - 13.5f, 480 - 48, 270 + 13.5f + 6, 480 + 48, 4)) << "a model moved";

    platform::DrawList panned = small;
    // No mesh differs here, so comparing the meshes alone would find nothing. The expected box is
    // that of the model: the quads are placed in pixels and do not move with the camera.
    panned.viewProjection[12] += 6.0f * PIXEL_X;
    ASSERT_TRUE(panned.ChangedRegion(small, WIDTH, HEIGHT, region));
    EXPECT_TRUE(Holds(region, 270 - 13.5f, 480 - 48, 270 + 13.5f + 6, 480 + 48, 4))
        << "the camera moved: every model moves on screen";

    // Changes that belong to no single matching pair of elements: a different count, or a setting
    // for the whole frame such as the light or the clear colour.
    const Change whole[] = {
        {"one quad more", [](platform::DrawList& l) { l.overlay.push_back(l.overlay[1]); }, false},
        {"one model fewer", [](platform::DrawList& l) { l.meshes.clear(); }, false},
        {"the light turned", [](platform::DrawList& l) { l.lightDirection[1] += 0.1f; }, false},
        {"another clear colour", [](platform::DrawList& l) { l.clearColor[0] += 0.1f; }, false},
        {"a corner not a number", [](platform::DrawList& l) { l.overlay[0].xy[0] = std::nanf(""); }, false},
    };
    for (const Change& c : whole) {
        platform::DrawList now = Screen();
        c.apply(now);
        EXPECT_FALSE(now.ChangedRegion(shown, WIDTH, HEIGHT, region)) << c.what;
    }

    // A camera that puts the model's corners behind it (w = z, and the box
    // reaches z = -0.5): its place on screen cannot be bounded.
    platform::DrawList behind = Screen();
    // With w running from -0.5 to 0.5 the division passes through zero, and behind the camera it
    // flips sides: a corner at x = 0.5, z = -0.5 lands at -1.
    behind.viewProjection[15] = 0.0f;
    behind.viewProjection[11] = 1.0f;
    platform::DrawList behindMoved = behind;
    behindMoved.meshes[0].model[12] += 0.1f;
    EXPECT_FALSE(behindMoved.ChangedRegion(behind, WIDTH, HEIGHT, region)) << "a model reaching behind the camera";
    EXPECT_FALSE(behindMoved.LooksLike(behind, WIDTH, HEIGHT)) << "a model reaching behind the camera";
}

} // namespace
