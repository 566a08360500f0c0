// Opens a real window (on the virtual display the test runs under), draws a
// small scene and reads the screenshot back.

#include "engine/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene_object.hpp"
#include "platform/sdl_gl/primitive_meshes.hpp"
#include "platform/sdl_gl/texture_atlas.hpp"
#include "support/draw_models.hpp"
#include "support/temp_dir.hpp"
#include "support/window_fixture.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class WindowRenderTest : public testsupport::WindowFixture {};

// Models on black seen orthographically: x and y from -2 to 2 (50 pixels a
// unit in a 200-pixel window), depth from z = -2 (near) to 2.
platform::DrawList OnBlack() {
    platform::DrawList list;
    list.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    list.viewProjection = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    return list;
}

} // namespace

TEST(PrimitiveMeshTest, EveryShapeIsClosedAndCentred) {
    for (int k = 0; k < static_cast<int>(platform::PrimitiveKind::Count); ++k) {
        auto mesh = platform::BuildPrimitive(static_cast<platform::PrimitiveKind>(k), 16);
        ASSERT_GT(mesh.indices.size(), 0u) << k;
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        float minY = 1e9f, maxY = -1e9f;
        for (size_t i = 0; i < mesh.vertices.size(); i += 6) {
            minY = std::min(minY, mesh.vertices[i + 1]);
            maxY = std::max(maxY, mesh.vertices[i + 1]);
            float nx = mesh.vertices[i + 3], ny = mesh.vertices[i + 4], nz = mesh.vertices[i + 5];
            EXPECT_NEAR(nx * nx + ny * ny + nz * nz, 1.0f, 1e-3f);
        }
        for (uint32_t idx : mesh.indices) {
            ASSERT_LT(static_cast<int>(idx), mesh.VertexCount());
        }
        EXPECT_NEAR(minY, -maxY, 1e-4f) << k; // centred on the origin
    }
}

TEST(TextureAtlasTest, PacksPicturesWithoutOverlapAndReportsMisfits) {
    platform::TextureAtlas atlas(64);
    atlas.Add("a", 30, 20, std::vector<uint8_t>(30 * 20 * 4, 255));
    atlas.Add("b", 30, 30, std::vector<uint8_t>(30 * 30 * 4, 128));
    atlas.Add("huge", 100, 10, std::vector<uint8_t>(100 * 10 * 4, 1));
    std::vector<std::string> failed;
    EXPECT_FALSE(atlas.Pack(failed));
    EXPECT_EQ(failed, std::vector<std::string>{"huge"});
    const auto* a = atlas.Find("a");
    const auto* b = atlas.Find("b");
    ASSERT_TRUE(a && b);
    bool overlap = a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height &&
                   b->y < a->y + a->height;
    EXPECT_FALSE(overlap);
    EXPECT_EQ(atlas.pixels()[(static_cast<size_t>(b->y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(b->x)) * 4], 128);
}

TEST(TextureAtlasTest, PageIsSizedToItsContentAndItsPixelsCanGo) {
    platform::TextureAtlas atlas(4096);
    for (int i = 0; i < 6; ++i) {
        atlas.Add("p" + std::to_string(i), 40, 30, std::vector<uint8_t>(40 * 30 * 4, static_cast<uint8_t>(10 + i)));
    }
    atlas.Add("tall", 20, 100, std::vector<uint8_t>(20 * 100 * 4, 200));
    std::vector<std::string> failed;
    ASSERT_TRUE(atlas.Pack(failed));
    const int content = 6 * 40 * 30 + 20 * 100;
    EXPECT_LE(atlas.width() * atlas.height(), 3 * content) << atlas.width() << " x " << atlas.height();
    EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()) * 4);
    for (int i = 0; i < 6; ++i) {
        const auto* r = atlas.Find("p" + std::to_string(i));
        ASSERT_NE(r, nullptr);
        EXPECT_LE(r->x + r->width, atlas.width());
        EXPECT_LE(r->y + r->height, atlas.height());
        EXPECT_FLOAT_EQ(r->u1, static_cast<float>(r->x + r->width) / static_cast<float>(atlas.width()));
        EXPECT_FLOAT_EQ(r->v1, static_cast<float>(r->y + r->height) / static_cast<float>(atlas.height()));
        EXPECT_EQ(atlas.pixels()[(static_cast<size_t>(r->y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(r->x)) * 4],
                  10 + i);
    }
    atlas.ReleasePixels();
    EXPECT_TRUE(atlas.pixels().empty());
    EXPECT_NE(atlas.Find("tall"), nullptr) << "the places stay once the CPU copy is gone";
}

TEST(TextureAtlasTest, EveryPictureIsRingedByACopyOfItsBorderAndKeepsItsOwnPixels) {
    // A stretched small fill must not fade toward its edges: the texel
    // filtering reads past the border has to hold the border's colour.
    platform::TextureAtlas atlas(64);
    const std::vector<std::pair<int, int>> sizes = {{4, 4}, {1, 1}, {7, 3}, {3, 9}, {12, 5}, {5, 5}, {2, 6}};
    auto colour = [](size_t picture, int x, int y) {
        return std::array<uint8_t, 4>{static_cast<uint8_t>(20 * picture + 1), static_cast<uint8_t>(x),
                                      static_cast<uint8_t>(y), 255};
    };
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto [w, h] = sizes[i];
        std::vector<uint8_t> rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto c = colour(i, x, y);
                rgba.insert(rgba.end(), c.begin(), c.end());
            }
        }
        atlas.Add("p" + std::to_string(i), w, h, std::move(rgba));
    }
    std::vector<std::string> failed;
    ASSERT_TRUE(atlas.Pack(failed));
    auto texel = [&](int x, int y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(x)) * 4;
        return std::array<uint8_t, 4>{atlas.pixels()[at], atlas.pixels()[at + 1], atlas.pixels()[at + 2],
                                      atlas.pixels()[at + 3]};
    };
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto* r = atlas.Find("p" + std::to_string(i));
        ASSERT_NE(r, nullptr);
        for (int y = -1; y <= r->height; ++y) {
            for (int x = -1; x <= r->width; ++x) {
                const int cx = std::clamp(x, 0, r->width - 1), cy = std::clamp(y, 0, r->height - 1);
                EXPECT_EQ(texel(r->x + x, r->y + y), colour(i, cx, cy)) << "picture " << i << " at " << x << ", " << y;
            }
        }
    }
}

TEST(TextureAtlasTest, OnDemandPicturesAreMadeWhenAskedForAndGoWhenNoLongerDrawn) {
    platform::TextureAtlas atlas(64);
    int loads = 0;
    atlas.AddOnDemand("sky", [&](int& w, int& h, std::vector<uint8_t>& rgba) {
        ++loads;
        w = 8;
        h = 4;
        rgba.assign(8 * 4 * 4, 7);
        return true;
    });
    atlas.AddOnDemand("broken", [&](int&, int&, std::vector<uint8_t>&) {
        ++loads;
        return false;
    });
    EXPECT_EQ(atlas.Find("sky"), nullptr) << "no GPU to take it yet";
    EXPECT_EQ(loads, 0);
    std::vector<int> uploaded, released;
    int nextPage = 2;
    atlas.SetPageHandlers(
        [&](int w, int h, const std::vector<uint8_t>& rgba) {
            EXPECT_EQ(rgba.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            uploaded.push_back(nextPage);
            return nextPage++;
        },
        [&](int page) { released.push_back(page); });
    const int KEEP = 3;
    for (int frame = 0; frame < 10; ++frame) {
        const auto* sky = atlas.Find("sky");
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->page, 2);
        EXPECT_FLOAT_EQ(sky->u1, 1.0f);
        atlas.EndFrame(KEEP);
    }
    EXPECT_EQ(loads, 1) << "made once while it is drawn";
    for (int frame = 1; frame < KEEP; ++frame) { // the frame it was last drawn in counts too
        atlas.EndFrame(KEEP);
    }
    EXPECT_TRUE(released.empty()) << "kept for a short absence";
    atlas.EndFrame(KEEP);
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_EQ(atlas.residentOnDemand(), 0);
    ASSERT_NE(atlas.Find("sky"), nullptr);
    EXPECT_EQ(loads, 2) << "made again when it shows again";
    EXPECT_EQ(atlas.Find("broken"), nullptr);
    EXPECT_EQ(atlas.Find("broken"), nullptr);
    EXPECT_EQ(loads, 3) << "a picture that cannot be made is tried once";
    EXPECT_EQ(atlas.Find("unknown"), nullptr);
}

TEST_F(WindowRenderTest, DrawsALitBoxInFrontOfTheCamera) {
    AddCamera({0.0f, 0.0f, 1.0f, 1.0f});
    AddBox("Box", {2, 2, 2}).materials[0].color = {1.0f, 0.2f, 0.1f, 1.0f};

    const testsupport::TempDir dir;
    platform::WindowConfig config = Config(200, 300);
    config.screenshotFile = dir / "shot.png";
    config.screenshotFrame = 2;
    ASSERT_TRUE(OpenBackend(config));
    Tick(3);
    EXPECT_TRUE(backend->screenshotWritten());
    EXPECT_LE(backend->lastDrawCalls(), 4);
    CloseBackend();

    const testsupport::Picture shot = testsupport::Picture::FromFile(config.screenshotFile);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.w, 200);
    EXPECT_EQ(shot.h, 300);
    const testsupport::Picture::Pixel centre = shot.PixelAt(shot.w / 2, shot.h / 2);
    const testsupport::Picture::Pixel corner = shot.PixelAt(2, 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.b, 80);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
}

// A model on the UI layer (the skin shop's turning preview) is drawn over
// the UI, and a full-screen advertisement must still cover it.
TEST_F(WindowRenderTest, TheTopmostLayerCoversTheModelsShownOverTheUi) {
    AddCamera({0.0f, 0.0f, 1.0f, 1.0f});
    engine::MeshRenderer& preview = AddBox("Preview", {2, 2, 2});
    preview.gameObject().SetLayer(platform::SceneDrawer::UI_LAYER);
    preview.materials[0].color = {1.0f, 0.2f, 0.1f, 1.0f};

    const testsupport::TempDir dir;
    platform::WindowConfig config = Config(200, 300);
    config.screenshotFile = dir / "shot.png";
    config.screenshotFrame = 2;
    ASSERT_TRUE(OpenBackend(config));
    backend->drawTopmost = [](platform::DrawList& list, int w, int h) {
        list.topmost.push_back(platform::DrawList::Quad::Rect(0, 0, static_cast<float>(w), static_cast<float>(h),
                                                              {0.0f, 1.0f, 0.0f, 1.0f}));
    };
    Tick(3);
    EXPECT_TRUE(backend->screenshotWritten());
    CloseBackend();

    const testsupport::Picture shot = testsupport::Picture::FromFile(config.screenshotFile);
    ASSERT_FALSE(shot.empty());
    const testsupport::Picture::Pixel centre = shot.PixelAt(shot.w / 2, shot.h / 2);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0) << "the model shows through";
}

// Models over the UI (the skin shop's preview) are drawn opaque first, as
// in the room: an eye inside the helmet's glass shows through it, though
// small shapes (drawn with fewer sides) come after the smooth ones.
TEST_F(WindowRenderTest, AnOpaqueModelOverTheUiShowsThroughTheGlassAroundIt) {
    constexpr int SIZE = 200;
    ASSERT_TRUE(OpenRenderer(SIZE, SIZE));
    platform::DrawList list = OnBlack();
    // The eye, 10 pixels wide, then the glass around it, as the hero lists its parts.
    list.overlayMeshes.push_back(testsupport::Model(platform::PrimitiveKind::Sphere, 0, 0, -0.5f, 0.2f, {1, 0, 0, 1}));
    list.overlayMeshes.push_back(
        testsupport::Model(platform::PrimitiveKind::Sphere, 0, 0, 0, 3.0f, {0.6f, 0.7f, 0.9f, 0.3f}));
    const testsupport::Picture shot = DrawAndRead(list);
    const testsupport::Picture::Pixel eye = shot.PixelAt(SIZE / 2, SIZE / 2);
    const testsupport::Picture::Pixel glass = shot.PixelAt(SIZE / 2 + 40, SIZE / 2);
    EXPECT_GT(eye.r, glass.r + 80) << "the eye is hidden behind the glass";
    EXPECT_GT(eye.b, 20) << "the glass is not over the eye";
}

// A see-through model shows its near side once over what is behind it:
// its far side, drawn or not depending on the order of its triangles,
// had laid bands of double tint across the helmet's glass.
TEST_F(WindowRenderTest, GlassIsTintedOnceAllOverIt) {
    constexpr int SIZE = 200;
    ASSERT_TRUE(OpenRenderer(SIZE, SIZE));
    platform::DrawList list = OnBlack();
    constexpr float ALPHA = 0.5f;
    list.meshes.push_back(testsupport::Model(platform::PrimitiveKind::Sphere, 0, 0, 0, 3.0f, {1, 1, 1, ALPHA}));
    const testsupport::Picture shot = DrawAndRead(list);
    // Over black, one layer of glass lit by one of the three light steps.
    std::vector<int> once;
    for (float light : {1.0f, 0.8f, 0.62f}) {
        once.push_back(static_cast<int>(255.0f * light * ALPHA + 0.5f));
    }
    int doubled = 0, inside = 0;
    for (int y = SIZE / 2 - 60; y <= SIZE / 2 + 60; ++y) {
        for (int x = SIZE / 2 - 40; x <= SIZE / 2 + 40; x += 20) {
            const int red = shot.PixelAt(x, y).r;
            ++inside;
            doubled += std::none_of(once.begin(), once.end(), [red](int v) { return std::abs(red - v) <= 3; });
        }
    }
    EXPECT_EQ(doubled, 0) << "of " << inside << " pixels inside the glass";
}

// The window draws what the build baked; a picture whose SVG was edited
// since is left out with a warning naming it rather than shown stale, and
// without any bake the window still opens, saying where the pictures went.
TEST_F(WindowRenderTest, PicturesComeFromTheBakeWhileTheirSourcesAreUnchanged) {
    const std::filesystem::path source = STARHOP_SOURCE_DATA_DIR;
    const testsupport::TempDir edited;
    std::filesystem::copy(source, edited / "data", std::filesystem::copy_options::recursive);
    std::ofstream(edited / "data" / "art" / "coin.svg", std::ios::app) << "<!-- edited -->\n";

    struct Case {
        const char* what;
        std::filesystem::path data, baked;
        const char* expected;
        const char* unexpected;
    };
    const Case cases[] = {
        {"as baked", source, STARHOP_BAKED_DIR, "Loaded ", "is not drawn"},
        {"one picture edited", edited / "data", STARHOP_BAKED_DIR, "Picture coin is not drawn: it is not baked from",
         "Picture diamond is not drawn"},
        {"nothing baked", source, edited / "no_bake", "No pictures: ", "Loaded "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::MemoryLogSink& log = CaptureLog();
        platform::WindowConfig config = Config(120, 160);
        config.dataDirectory = c.data;
        config.bakedDirectory = c.baked;
        ASSERT_TRUE(OpenBackend(config));
        CloseBackend();
        EXPECT_TRUE(log.Contains(c.expected));
        EXPECT_FALSE(log.Contains(c.unexpected));
    }
}

// The window carries the title and the icon it is opened with; an icon that
// cannot be drawn costs only the icon, with a warning naming it.
TEST_F(WindowRenderTest, TheWindowShowsItsTitleAndIcon) {
    struct Case {
        const char* icon;
        bool warned;
    };
    for (const Case& c : {Case{"art/skin_red.svg", false}, Case{"art/no_such_icon.svg", true}}) {
        SCOPED_TRACE(c.icon);
        const engine::MemoryLogSink& log = CaptureLog();
        platform::WindowConfig config = Config(120, 160);
        config.window.title = "Starhop";
        config.iconFile = config.dataDirectory / c.icon;
        ASSERT_TRUE(OpenBackend(config));
        SDL_Window* shown = SDL_GL_GetCurrentWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_STREQ(SDL_GetWindowTitle(shown), "Starhop");
        EXPECT_EQ(log.Contains("The window has no icon"), c.warned);
        CloseBackend();
    }
}
