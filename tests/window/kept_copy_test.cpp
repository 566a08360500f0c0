// The kept copy of a still screen is what a redraw of one part builds on:
// the window's back buffer may hold anything after a swap, so a partial
// draw must give the pixels of a whole draw whatever the window held, and
// after it the copy must hold the new screen for the next one.

#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/gl_renderer.hpp"
#include "platform/sdl_gl/gl_window.hpp"
#include "platform/sdl_gl/screenshot.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

size_t DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
    return n;
}

} // namespace

TEST(KeptCopyTest, APartialDrawGivesTheWholePictureWhateverTheWindowHeld) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display";
    }
    platform::GlWindow window;
    platform::WindowOptions options;
    options.width = W;
    options.height = H;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << error;
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    platform::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;

    // Three states of one screen, each a small step from the one before.
    const platform::DrawList states[] = {Screen(-0.4f, 180), Screen(-0.3f, 180), Screen(-0.3f, 172)};
    std::vector<std::vector<uint8_t>> whole;
    for (const auto& s : states) {
        renderer.Draw(s, W, H);
        whole.emplace_back();
        platform::ReadBackBuffer(W, H, whole.back());
    }
    ASSERT_GT(DifferentPixels(whole[0], whole[1]), 0u);
    ASSERT_GT(DifferentPixels(whole[1], whole[2]), 0u);

    // Something else entirely in the window between the frames: a different
    // screen drawn over all of it, as a swap may leave.
    platform::DrawList other;
    other.clearColor = {1, 0, 1, 1};
    other.overlay.push_back(Quad::Rect(0, 0, W, H, {0, 1, 0, 1}));

    ASSERT_TRUE(renderer.DrawKept(states[0], W, H, nullptr));
    std::vector<uint8_t> pixels;
    platform::ReadBackBuffer(W, H, pixels);
    EXPECT_EQ(DifferentPixels(pixels, whole[0]), 0u) << "a first kept draw draws everything";
    for (size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE("state " + std::to_string(k));
        platform::ScreenRect region;
        ASSERT_TRUE(states[k].ChangedRegion(states[k - 1], W, H, region));
        ASSERT_LT(region.width * region.height, W * H / 2);
        renderer.Draw(other, W, H);
        window.Swap();
        ASSERT_TRUE(renderer.DrawKept(states[k], W, H, &region));
        platform::ReadBackBuffer(W, H, pixels);
        EXPECT_EQ(DifferentPixels(pixels, whole[k]), 0u)
            << "region " << region.x << ", " << region.y << " " << region.width << " x " << region.height;
    }
    renderer.ReleaseKept();
    // Without a copy (released), a region cannot be trusted: all is drawn.
    renderer.Draw(other, W, H);
    platform::ScreenRect region{0, 0, 4, 4};
    ASSERT_TRUE(renderer.DrawKept(states[2], W, H, &region));
    platform::ReadBackBuffer(W, H, pixels);
    EXPECT_EQ(DifferentPixels(pixels, whole[2]), 0u);
    renderer.Shutdown();
    window.Close();
}

TEST(KeptCopyTest, ModelsMeetingEachOtherDrawTheSamePixelsThroughTheCopy) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display";
    }
    platform::GlWindow window;
    platform::WindowOptions options;
    options.width = W;
    options.height = H;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << error;
    platform::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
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
    std::vector<uint8_t> direct, kept;
    renderer.Draw(l, W, H);
    platform::ReadBackBuffer(W, H, direct);
    ASSERT_TRUE(renderer.DrawKept(l, W, H, nullptr));
    platform::ReadBackBuffer(W, H, kept);
    EXPECT_EQ(DifferentPixels(direct, kept), 0u);
    renderer.Shutdown();
    window.Close();
}
