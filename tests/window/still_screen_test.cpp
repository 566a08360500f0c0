// A still screen is drawn only when something on it moves, and then only
// where it moved: these check that the part drawn again gives the very
// pixels a whole draw would, and that frames not drawn are not presented.

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "platform/sdl_gl/draw_list.hpp"
#include "support/draw_models.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int W = 200;
constexpr int H = 300;

using Quad = platform::DrawList::Quad;

using testsupport::Model;

// A screen like the map's: an opaque backdrop picture over all of it,
// models, translucent UI over them and a text-like picture quad.
platform::DrawList MapLike(int backdrop, int picture) {
    platform::DrawList l;
    // Orthographic, x and y from -2 to 2, depth from z = -2 (near) to 2.
    l.viewProjection = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    l.background.push_back(Quad::Rect(0, 0, W, H, {1, 1, 1, 1}, backdrop, 0, 0, 1, 1));
    l.background.push_back(Quad::Rect(20, 200, 90, 260, {0.2f, 0.9f, 0.3f, 0.6f}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Box, -0.5f, 0.4f, 0.0f, 1.0f, {0.9f, 0.3f, 0.2f, 1}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Sphere, 0.6f, -0.9f, -0.5f, 0.5f, {0.3f, 0.4f, 1.0f, 1}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Capsule, 0.2f, 0.2f, 0.5f, 0.6f, {1.0f, 1.0f, 0.2f, 0.5f}));
    l.overlay.push_back(Quad::Rect(30, 30, 170, 70, {0, 0, 0, 0.4f}));
    l.overlay.push_back(Quad::Rect(120, 240, 152, 272, {1, 0.8f, 0.8f, 0.9f}, picture, 0, 0, 1, 1));
    return l;
}

using testsupport::Gradient;

class StillScreenTest : public testsupport::WindowFixture {};

} // namespace

TEST_F(StillScreenTest, DrawingOnlyWhatChangedGivesThePixelsOfAWholeDraw) {
    ASSERT_TRUE(OpenRenderer(W, H));
    // A backdrop page the size of the screen (drawn one to one) and a small
    // translucent picture drawn larger than it is.
    const int backdrop = renderer.AddTexture(W, H, Gradient(W, H, true));
    const int picture = renderer.AddTexture(8, 8, Gradient(8, 8, false));
    ASSERT_GE(backdrop, 2);
    ASSERT_GE(picture, 2);

    struct Motion {
        const char* what;
        void (*apply)(platform::DrawList&);
    };
    const Motion motions[] = {
        {"the hero bobs up a few pixels", [](platform::DrawList& l) { l.meshes[1].model[13] += 0.05f; }},
        {"a panel slides right and down",
         [](platform::DrawList& l) {
             for (size_t k = 0; k < 8; k += 2) {
                 l.overlay[0].xy[k] += 9.0f;
                 l.overlay[0].xy[k + 1] += 4.0f;
             }
         }},
        {"a picture fades", [](platform::DrawList& l) { l.overlay[1].color[3] = 0.3f; }},
        {"a translucent model turns", [](platform::DrawList& l) {
             l.meshes[2].model[1] = 0.2f;
             l.meshes[2].model[4] = -0.2f;
         }},
        {"a shade behind the models grows", [](platform::DrawList& l) { l.background[1].xy[2] += 6.0f; l.background[1].xy[4] += 6.0f; }},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.what);
        const platform::DrawList before = MapLike(backdrop, picture);
        platform::DrawList after = before;
        m.apply(after);
        platform::ScreenRect region;
        ASSERT_TRUE(after.ChangedRegion(before, W, H, region));
        ASSERT_FALSE(region.empty());
        EXPECT_LT(region.width * region.height, W * H / 3) << "a small change redraws a small part";

        const testsupport::Picture beforePixels = DrawAndRead(before);
        const testsupport::Picture whole = DrawAndRead(after);
        ASSERT_GT(DifferentPixels(beforePixels, whole), 0u) << "the motion shows";

        ASSERT_TRUE(renderer.DrawKept(before, W, H, nullptr));
        ASSERT_TRUE(renderer.DrawKept(after, W, H, &region));
        const testsupport::Picture partial = ReadBack();
        EXPECT_EQ(DifferentPixels(partial, whole), 0u) << "region " << region.x << ", " << region.y << " "
                                                      << region.width << " x " << region.height;
        window.Swap();
    }
}

TEST_F(StillScreenTest, AStillScreenIsNotPresentedAndOneSmallMotionIsDrawnInPlace) {
    AddCamera({0.1f, 0.1f, 0.3f, 1.0f});
    engine::SceneObject& box = AddBox("Box", {1, 1, 1}).gameObject();

    ASSERT_TRUE(OpenBackend(Config(W, H)));
    float cursorX = 20.0f;
    backend->drawTopmost = [&cursorX](platform::DrawList& list, int, int) {
        list.topmost.push_back(Quad::Rect(cursorX, 20, cursorX + 10, 30, {1, 1, 0, 1}));
    };

    Tick(20);
    EXPECT_EQ(backend->presentedFrames(), 1) << "nothing moved after the first frame";
    EXPECT_EQ(backend->skippedFrames(), 19);

    // A tenth of a pixel a frame: drawn once a pixel's worth has built up.
    for (int i = 0; i < 30; ++i) {
        cursorX += 0.1f;
        Tick(1);
    }
    EXPECT_GE(backend->presentedFrames(), 1 + 2);
    EXPECT_LE(backend->presentedFrames(), 1 + 3);

    // Four pixels a frame: every frame drawn, each but the first after the
    // still spell only where the marker was and is.
    const int64_t presented = backend->presentedFrames();
    const int64_t partial = backend->partialFrames();
    for (int i = 0; i < 10; ++i) {
        cursorX += 4.0f;
        Tick(1);
    }
    EXPECT_EQ(backend->presentedFrames() - presented, 10);
    EXPECT_GE(backend->partialFrames() - partial, 9);

    // The box growing is drawn too.
    box.transform().SetLocalScale({1.3f, 1, 1});
    Tick(1);
    EXPECT_EQ(backend->presentedFrames() - presented, 11);
}
