// A level's frame starts from a layer of what held still (the backdrop and
// the models that did not move), drawn once and copied each frame: these
// check which models go into it and when it is drawn again, and that a
// frame drawn over it has the very pixels of a whole draw.

#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/gl_renderer.hpp"
#include "platform/sdl_gl/gl_window.hpp"
#include "platform/sdl_gl/still_layer.hpp"
#include "support/draw_models.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int W = 240;
constexpr int H = 320;

using Action = platform::StillLayer::Action;
using Mesh = platform::DrawList::Mesh;
using Quad = platform::DrawList::Quad;

using testsupport::Model;

// A room: a backdrop picture, floors and props that stay, a hero and a
// coin that move, a translucent bubble and the HUD over it all.
platform::DrawList Room(int backdrop) {
    platform::DrawList l;
    // Orthographic, x and y from -2 to 2, depth from z = -2 (near) to 2.
    l.viewProjection = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    l.background.push_back(Quad::Rect(0, 0, W, H, {1, 1, 1, 1}, backdrop, 0, 0, 1, 1));
    l.meshes.push_back(Model(platform::PrimitiveKind::Sphere, 0.6f, -0.9f, -0.5f, 0.5f, {0.3f, 0.4f, 1.0f, 1}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Capsule, -1.0f, 0.4f, 0.1f, 0.4f, {1.0f, 0.8f, 0.1f, 1}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Sphere, 0.2f, 0.2f, -0.6f, 0.6f, {1.0f, 1.0f, 0.9f, 0.5f}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Box, 0.0f, -1.6f, 0.0f, 3.5f, {0.5f, 0.4f, 0.3f, 1}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Box, -0.8f, 0.5f, 0.2f, 0.9f, {0.9f, 0.3f, 0.2f, 1}));
    l.meshes.push_back(Model(platform::PrimitiveKind::Cylinder, 1.0f, 0.3f, -0.3f, 0.5f, {0.2f, 0.8f, 0.4f, 1}));
    l.overlay.push_back(Quad::Rect(10, 10, 120, 40, {0, 0, 0, 0.4f}));
    l.overlay.push_back(Quad::Rect(20, 16, 60, 34, {1, 0.9f, 0.2f, 1}));
    return l;
}
constexpr size_t HERO = 0, COIN = 1, BUBBLE = 2, FLOOR = 3, CRATE = 4, PILLAR = 5;

// The hero walks across the room (through the props, in front of some and
// behind others) and the coin spins in place.
void Step(platform::DrawList& l, int frame) {
    l.meshes[HERO].model[12] = -1.6f + 0.06f * static_cast<float>(frame);
    l.meshes[HERO].model[14] = frame % 20 < 10 ? -0.5f : 0.4f;
    const float turn = 0.15f * static_cast<float>(frame);
    l.meshes[COIN].model[0] = 0.4f * std::cos(turn);
    l.meshes[COIN].model[8] = 0.4f * std::sin(turn);
}

bool Holds(const std::vector<Mesh>& meshes, const Mesh& m) {
    return std::find(meshes.begin(), meshes.end(), m) != meshes.end();
}

// Plans frames of `list` (moved by `Step`) until the layer was built with
// models in it, and returns the frame after it.
int PlanUntilModelsKept(platform::StillLayer& layer, platform::DrawList& list, int frame) {
    const int last = frame + platform::StillLayer::STILL_FRAMES + platform::StillLayer::REBUILD_FRAMES + 2;
    for (; frame < last; ++frame) {
        Step(list, frame);
        if (layer.Plan(list, W, H, 1) == Action::Build && !layer.kept().empty()) {
            return frame + 1;
        }
    }
    ADD_FAILURE() << "the still models never went into the layer";
    return frame;
}

using testsupport::Gradient;


} // namespace

TEST(StillLayerTest, ModelsThatHeldStillGoIntoTheLayerAndTheRestIsDrawnOverIt) {
    platform::StillLayer layer;
    platform::DrawList list = Room(2);
    Step(list, 0);
    EXPECT_EQ(layer.Plan(list, W, H, 1), Action::DrawAll) << "nothing is known to hold still yet";
    Step(list, 1);
    ASSERT_EQ(layer.Plan(list, W, H, 1), Action::Build) << "the view held: the backdrop goes in at once";
    EXPECT_TRUE(layer.kept().empty()) << "no model has held still long enough";
    EXPECT_EQ(layer.rest(), list.meshes);

    const int next = PlanUntilModelsKept(layer, list, 2);
    EXPECT_LE(next, 2 + platform::StillLayer::REBUILD_FRAMES + 1) << "not built again every frame";
    ASSERT_EQ(layer.kept().size(), 3u);
    for (size_t i : {FLOOR, CRATE, PILLAR}) {
        EXPECT_TRUE(Holds(layer.kept(), list.meshes[i])) << "prop " << i;
    }
    // The moving ones and the translucent one, in the list's order.
    const std::vector<Mesh> rest = {list.meshes[HERO], list.meshes[COIN], list.meshes[BUBBLE]};
    EXPECT_EQ(layer.rest(), rest);

    for (int frame = next; frame < next + 40; ++frame) {
        Step(list, frame);
        ASSERT_EQ(layer.Plan(list, W, H, 1), Action::Reuse) << "frame " << frame;
    }
    EXPECT_EQ(layer.kept().size(), 3u);
    EXPECT_EQ(layer.rest().size(), 3u);
}

TEST(StillLayerTest, TheLayerIsDrawnAgainWhenWhatItHoldsChanges) {
    struct Change {
        const char* what;
        void (*apply)(platform::DrawList&, uint64_t& picturesVersion);
        Action first; // the frame it happens
    };
    const Change changes[] = {
        {"a prop in the layer is taken away",
         [](platform::DrawList& l, uint64_t&) { l.meshes.erase(l.meshes.begin() + CRATE); }, Action::Build},
        {"a prop in the layer moves", [](platform::DrawList& l, uint64_t&) { l.meshes[PILLAR].model[13] += 0.01f; },
         Action::Build},
        {"a prop turns translucent", [](platform::DrawList& l, uint64_t&) { l.meshes[CRATE].color[3] = 0.9f; },
         Action::Build},
        {"the camera shakes", [](platform::DrawList& l, uint64_t&) { l.viewProjection[12] += 0.01f; },
         Action::DrawAll},
        {"the light turns", [](platform::DrawList& l, uint64_t&) { l.lightDirection[0] += 0.1f; },
         Action::DrawAll},
        {"the backdrop scrolls", [](platform::DrawList& l, uint64_t&) { l.background[0].uv[0] += 0.01f; },
         Action::DrawAll},
        {"a texture page is replaced", [](platform::DrawList&, uint64_t& v) { ++v; }, Action::DrawAll},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        platform::StillLayer layer;
        platform::DrawList list = Room(2);
        int frame = PlanUntilModelsKept(layer, list, 0);
        uint64_t version = 1;
        Step(list, frame++);
        ASSERT_EQ(layer.Plan(list, W, H, version), Action::Reuse);
        c.apply(list, version);
        Step(list, frame++);
        const Action first = layer.Plan(list, W, H, version);
        EXPECT_EQ(first, c.first);
        for (const Mesh& m : layer.kept()) {
            EXPECT_TRUE(Holds(list.meshes, m)) << "the layer holds only what the frame shows";
        }
        if (first == Action::DrawAll) {
            Step(list, frame++);
            EXPECT_EQ(layer.Plan(list, W, H, version), Action::Build) << "built again once the view holds";
        }
        Step(list, frame++);
        EXPECT_EQ(layer.Plan(list, W, H, version), Action::Reuse);
    }
}

TEST(StillLayerTest, AViewThatComesBackFindsItsLayerAndTwinModelsCountOneByOne) {
    platform::StillLayer layer;
    platform::DrawList list = Room(2);
    // Two equal crates side by side would draw the same pixels either way
    // round; one of them going must still be noticed.
    list.meshes.push_back(list.meshes[CRATE]);
    int frame = PlanUntilModelsKept(layer, list, 0);
    EXPECT_EQ(layer.kept().size(), 4u);

    const platform::DrawList still = list;
    list.viewProjection[13] += 0.02f; // a shake
    Step(list, frame++);
    EXPECT_EQ(layer.Plan(list, W, H, 1), Action::DrawAll);
    list.viewProjection = still.viewProjection;
    Step(list, frame++);
    EXPECT_EQ(layer.Plan(list, W, H, 1), Action::Reuse) << "the camera is back where the layer was drawn";

    list.meshes.pop_back();
    Step(list, frame++);
    EXPECT_EQ(layer.Plan(list, W, H, 1), Action::Build);
    EXPECT_EQ(layer.kept().size(), 3u);
    Step(list, frame++);
    EXPECT_EQ(layer.Plan(list, W, H, 1), Action::Reuse);
    EXPECT_EQ(layer.Plan(list, W + 10, H, 1), Action::DrawAll) << "another window size";
}

// The layer drawn in a real window, against whole draws of the same list.
class StillLayerWindowTest : public testsupport::WindowFixture {};

TEST_F(StillLayerWindowTest, FramesDrawnOverTheLayerHaveThePixelsOfWholeDraws) {
    ASSERT_TRUE(OpenRenderer(W, H));
    const int backdrop = renderer.AddTexture(W, H, Gradient(W, H));
    ASSERT_GE(backdrop, 2);

    platform::DrawList list = Room(backdrop);
    int reused = 0, built = 0;
    const int frames = platform::StillLayer::STILL_FRAMES + platform::StillLayer::REBUILD_FRAMES + 60;
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Step(list, frame);
        if (frame == frames - 12) {
            list.meshes.erase(list.meshes.begin() + PILLAR); // a prop in the layer goes
        }
        if (frame == frames - 6) {
            list.lightDirection = {0.4f, -0.8f, 0.2f};
        }
        const testsupport::Picture whole = DrawAndRead(list);
        renderer.DrawOverStill(list, W, H);
        ASSERT_EQ(testsupport::DifferentPixels(ReadBack(), whole), 0u)
            << renderer.lastStillModels() << " models from the layer, built " << renderer.lastStillBuilt();
        reused += renderer.lastStillModels() > 0 && !renderer.lastStillBuilt();
        built += renderer.lastStillBuilt();
        window.Swap();
    }
    EXPECT_GT(reused, frames / 2) << "most frames start from the layer, with its models";
    EXPECT_GE(built, 3) << "the backdrop alone, then its props, then the props less the one gone";
}

TEST_F(StillLayerWindowTest, AStillScreenAfterALevelIsDrawnWholeBeforeOnlyItsChangesAre) {
    ASSERT_TRUE(OpenRenderer(W, H));
    const int backdrop = renderer.AddTexture(W, H, Gradient(W, H));
    ASSERT_GE(backdrop, 2);

    // A panel over a flat screen, and a level that fills the same buffer.
    platform::DrawList panel;
    panel.clearColor = {0.1f, 0.2f, 0.5f, 1.0f};
    panel.overlay.push_back(Quad::Rect(40, 60, 200, 260, {0.9f, 0.9f, 0.8f, 1}));
    panel.overlay.push_back(Quad::Rect(60, 80, 90, 110, {0.8f, 0.2f, 0.2f, 1}));
    ASSERT_TRUE(renderer.DrawKept(panel, W, H, nullptr));
    platform::DrawList level = Room(backdrop);
    for (int frame = 0; frame < platform::StillLayer::STILL_FRAMES + platform::StillLayer::REBUILD_FRAMES + 4;
         ++frame) {
        Step(level, frame);
        renderer.DrawOverStill(level, W, H);
    }
    ASSERT_GT(renderer.lastStillModels(), 0);

    // Back on the panel, one small thing moves: the kept pixels are the
    // level's now, so the whole panel must be drawn again.
    platform::DrawList moved = panel;
    for (size_t k = 0; k < 8; k += 2) {
        moved.overlay[1].xy[k] += 5.0f;
    }
    platform::ScreenRect region;
    ASSERT_TRUE(moved.ChangedRegion(panel, W, H, region));
    const testsupport::Picture whole = DrawAndRead(moved);
    ASSERT_TRUE(renderer.DrawKept(moved, W, H, &region));
    EXPECT_EQ(testsupport::DifferentPixels(ReadBack(), whole), 0u);
}
