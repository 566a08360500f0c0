#include "platform/sdl_gl/draw_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

platform::DrawList Screen() {
    platform::DrawList list;
    list.background.push_back(platform::DrawList::Quad::Rect(0, 0, 540, 960, {1, 1, 1, 1}, 2, 0, 0, 1, 1));
    list.overlay.push_back(platform::DrawList::Quad::Rect(70, 800, 270.25f, 830, {1, 1, 1, 1}, 0, 0.1f, 0.1f,
                                                         0.2f, 0.2f));
    list.overlay.push_back(platform::DrawList::Quad::Rect(100, 100, 140, 140, {0, 0, 0, 0.5f}, 1));
    platform::DrawList::Mesh mesh{};
    mesh.kind = platform::PrimitiveKind::Box;
    mesh.model[0] = mesh.model[5] = mesh.model[10] = mesh.model[15] = 1.0f;
    mesh.color = {1, 0, 0, 1};
    list.meshes.push_back(mesh);
    return list;
}

struct Change {
    std::string what;
    std::function<void(platform::DrawList&)> apply;
    bool looksTheSame;
};

TEST(DrawListTest, ADrawListLooksLikeTheShownOneOnlyWhenNothingMovedAPixelOrChangedItsLook) {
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
        {"a model moved a hair", [](platform::DrawList& l) { l.meshes[0].model[12] += 1.0e-4f; }, false},
        {"the camera moved", [](platform::DrawList& l) { l.viewProjection[0] += 1.0e-4f; }, false},
        {"a corner not a number", [](platform::DrawList& l) { l.overlay[0].xy[0] = std::nanf(""); }, false},
    };
    const platform::DrawList shown = Screen();
    for (const Change& c : changes) {
        platform::DrawList now = Screen();
        c.apply(now);
        EXPECT_EQ(now.LooksLike(shown), c.looksTheSame) << c.what;
    }
}

TEST(DrawListTest, SlowMotionIsMeasuredFromTheFrameOnScreenSoItNeverAddsUp) {
    platform::DrawList shown = Screen();
    platform::DrawList now = Screen();
    int drawn = 0;
    // A bar growing by a tenth of a pixel a frame for 100 frames: 10 px.
    for (int frame = 0; frame < 100; ++frame) {
        now.overlay[0].xy[2] += 0.1f;
        now.overlay[0].xy[4] += 0.1f;
        if (!now.LooksLike(shown)) {
            shown = now;
            ++drawn;
        }
        EXPECT_LT(std::fabs(now.overlay[0].xy[2] - shown.overlay[0].xy[2]), platform::DrawList::POSITION_SLACK);
    }
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
}

} // namespace
