// The kept copy of a still screen is what a redraw of one part builds on:
// the window's back buffer may hold anything after a swap, so a partial
// draw must give the pixels of a whole draw whatever the window held, and
// after it the copy must hold the new screen for the next one.

#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/gl_renderer.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int W = 160;
constexpr int H = 240;

using Quad = platform::DrawList::Quad;

// A screen with a flat backdrop, a model that needs the depth test against
// a second one, and a panel over them.
platform::DrawList Screen(float heroX, float panelY) {
    platform::DrawList l;
    // Orthographic, x and y from -2 to 2, depth from z = -2 (near) to 2.
    l.viewProjection = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    l.background.push_back(Quad::Rect(0, 0, W, H, {0.2f, 0.3f, 0.5f, 1}));
    platform::DrawList::Mesh wall{};
    wall.kind = platform::PrimitiveKind::Box;
    wall.model[0] = wall.model[5] = wall.model[10] = 1.5f;
    wall.model[15] = 1.0f;
    wall.model[14] = 0.5f;
    wall.color = {0.8f, 0.8f, 0.7f, 1};
    platform::DrawList::Mesh hero = wall;
    hero.kind = platform::PrimitiveKind::Sphere;
    hero.model[0] = hero.model[5] = hero.model[10] = 0.6f;
    hero.model[12] = heroX;
    hero.model[14] = 0.0f; // partly inside the wall: the depth test decides
    hero.color = {0.9f, 0.2f, 0.2f, 1};
    l.meshes = {wall, hero};
    l.overlay.push_back(Quad::Rect(20, panelY, 100, panelY + 30, {0, 0, 0, 0.5f}));
    return l;
}

} // namespace

class KeptCopyTest : public testsupport::WindowFixture {};

TEST_F(KeptCopyTest, APartialDrawGivesTheWholePictureWhateverTheWindowHeld) {
    ASSERT_TRUE(OpenRenderer(W, H));

    // Three states of one screen, each a small step from the one before.
    const platform::DrawList states[] = {Screen(-0.4f, 180), Screen(-0.3f, 180), Screen(-0.3f, 172)};
    std::vector<testsupport::Picture> whole;
    for (const auto& s : states) {
        whole.push_back(DrawAndRead(s));
    }
    ASSERT_GT(testsupport::DifferentPixels(whole[0], whole[1]), 0u);
    ASSERT_GT(testsupport::DifferentPixels(whole[1], whole[2]), 0u);

    // Something else entirely in the window between the frames: a different
    // screen drawn over all of it, as a swap may leave.
    platform::DrawList other;
    other.clearColor = {1, 0, 1, 1};
    other.overlay.push_back(Quad::Rect(0, 0, W, H, {0, 1, 0, 1}));

    ASSERT_TRUE(renderer.DrawKept(states[0], W, H, nullptr));
    EXPECT_EQ(testsupport::DifferentPixels(ReadBack(), whole[0]), 0u) << "a first kept draw draws everything";
    for (size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE("state " + std::to_string(k));
        platform::ScreenRect region;
        ASSERT_TRUE(states[k].ChangedRegion(states[k - 1], W, H, region));
        ASSERT_LT(region.width * region.height, W * H / 2);
        renderer.Draw(other, W, H);
        window.Swap();
        ASSERT_TRUE(renderer.DrawKept(states[k], W, H, &region));
        EXPECT_EQ(testsupport::DifferentPixels(ReadBack(), whole[k]), 0u)
            << "region " << region.x << ", " << region.y << " " << region.width << " x " << region.height;
    }
    renderer.ReleaseKept();
    // Without a copy (released), a region cannot be trusted: all is drawn.
    renderer.Draw(other, W, H);
    platform::ScreenRect region{0, 0, 4, 4};
    ASSERT_TRUE(renderer.DrawKept(states[2], W, H, &region));
    EXPECT_EQ(testsupport::DifferentPixels(ReadBack(), whole[2]), 0u);
}

TEST_F(KeptCopyTest, ModelsMeetingEachOtherDrawTheSamePixelsThroughTheCopy) {
    ASSERT_TRUE(OpenRenderer(W, H));
    // Two boxes whose front faces cross at a shallow angle: which one shows
    // along the crossing is decided by the last bits of depth.
    platform::DrawList l;
    l.viewProjection = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    l.clearColor = {0, 0, 0, 1};
    platform::DrawList::Mesh flat{};
    flat.kind = platform::PrimitiveKind::Box;
    flat.model[0] = 3.0f;
    flat.model[5] = 3.0f;
    flat.model[10] = 0.5f;
    flat.model[15] = 1.0f;
    flat.model[14] = -1.6f; // near the front, where depth is finest
    flat.color = {0.9f, 0.9f, 0.9f, 1};
    platform::DrawList::Mesh tilted = flat;
    // Turned a hair about the vertical axis: its front face leans through the other's.
    const float c = 1.0f, sn = 2.0e-6f;
    tilted.model[0] = 3.0f * c;
    tilted.model[2] = -3.0f * sn;
    tilted.model[8] = 0.5f * sn;
    tilted.model[10] = 0.5f * c;
    tilted.color = {0.2f, 0.3f, 0.9f, 1};
    l.meshes = {flat, tilted};
    const testsupport::Picture direct = DrawAndRead(l);
    ASSERT_TRUE(renderer.DrawKept(l, W, H, nullptr));
    EXPECT_EQ(testsupport::DifferentPixels(direct, ReadBack()), 0u);
}
