/*
 * Bakes the game's SVG pictures and glyph page into a temporary folder, then reads the PNG files
 * and the layout back and compares them with what the renderer and the fonts give directly. The
 * layout file ties it together: it names the files, sizes, scales, fingerprints and glyph metrics
 * that the checks follow. The later tests need no bake; they cover the choice of scale, the
 * fingerprint of a source file and the refusal of glyph metrics that do not fit their page.
 */
#include "platform/bake/picture_baker.hpp"

#include "platform/bake/svg_rasterizer.hpp"
#include "platform/sdl_gl/baked_art.hpp"

#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/web/png_file.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::BakedArt;
using platform::GlyphAtlas;
using platform::PictureBaker;
using testsupport::TempDir;

// Parses without exceptions: a missing or malformed file gives a discarded value, which is not an
// object, so the caller's is_object check fails instead of the test throwing.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(PictureBakerTest, EveryPictureAndTheGlyphPageAreBakedAsTheLayoutSays) {
    TempDir out;
    std::ostringstream report;
    ASSERT_EQ(PictureBaker::Bake(STARHOP_SOURCE_DATA_DIR, out.path() / "baked", report), 0) << report.str();
    const nlohmann::json sprites = ReadJson(std::filesystem::path(STARHOP_SOURCE_DATA_DIR) / "sprites.json");
    const nlohmann::json layout = ReadJson(out.path() / "baked" / PictureBaker::LAYOUT_FILE);
    ASSERT_TRUE(layout.is_object());
    const nlohmann::json& pictures = layout["pictures"];
    // Equal sizes here and the contains check in the loop together prove that the two sets of
    // names are the same, with no picture missing or left over.
    ASSERT_EQ(pictures.size(), sprites.size());
    int onDemand = 0;
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        SCOPED_TRACE(it.key());
        ASSERT_TRUE(pictures.contains(it.key()));
        const nlohmann::json& p = pictures[it.key()];
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(platform::ReadPng(out.path() / "baked" / p["file"].get<std::string>(), w, h, rgba, error)) << error;
        EXPECT_EQ(w, p["w"].get<int>());
        EXPECT_EQ(h, p["h"].get<int>());
        // Baked at the authored size, large ones brought down to 1024 on
        // their long side keeping their shape.
        const int aw = it.value()["w"], ah = it.value()["h"];
        EXPECT_LE(std::max(w, h), 1024);
        // Small pictures are never enlarged. An authored 1080 x 1920 comes out as 576 x 1024,
        // while 200 x 100 stays as it is.
        EXPECT_EQ(std::max(w, h), std::min(1024, std::max(aw, ah)));
        // Whole-pixel sides cannot keep the ratio exactly, hence the tolerance.
        EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(aw) / ah, 0.01);
        // Something is drawn: not every pixel is transparent.
        bool drawn = false;
        // Starts at the first alpha byte and steps one RGBA pixel at a time, stopping at the first
        // that is not fully transparent.
        for (size_t i = 3; i < rgba.size() && !drawn; i += 4) {
            drawn = rgba[i] != 0;
        }
        EXPECT_TRUE(drawn);
        // The limit is strict: 512 x 512 is exactly 262144 pixels and not large, 576 x 1024 is
        // 589824 and is. The product is made in 64 bits so that it cannot overflow.
        const bool large = static_cast<int64_t>(w) * h > 256 * 1024;
        EXPECT_EQ(p["onDemand"].get<bool>(), large);
        onDemand += large ? 1 : 0;
    }
    EXPECT_GT(onDemand, 0) << "the full-screen backgrounds are made on first use";

    // The glyph page and its metrics restore an atlas that lays text out
    // as the one built from the fonts does.
    GlyphAtlas built;
    std::string error;
    ASSERT_TRUE(built.Build("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", error))
        << error;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(platform::ReadPng(out.path() / "baked" / layout["glyphs"]["file"].get<std::string>(), w, h, rgba,
                                  error))
        << error;
    // Must come before the restore below, which moves the pixels away. PNG is lossless, so the
    // page has to match byte for byte.
    EXPECT_EQ(rgba, built.pixels());
    GlyphAtlas restored;
    ASSERT_TRUE(restored.Restore(layout["glyphs"]["metrics"], w, h, std::move(rgba), error)) << error;
    EXPECT_EQ(restored.lineHeight(), built.lineHeight());
    EXPECT_EQ(restored.MeasureLine("Play 123", true), built.MeasureLine("Play 123", true));
    EXPECT_EQ(restored.MeasureLine("Level 7", false), built.MeasureLine("Level 7", false));
    EXPECT_FLOAT_EQ(restored.Get('W', true).u1, built.Get('W', true).u1);
}

// The data folder is empty, so the bake has to stop at the index, name it in the report and return
// 1. Without a layout file, nothing can mistake the output for a finished bake.
TEST(PictureBakerTest, AMissingIndexFailsAndLeavesNoLayout) {
    TempDir data, out;
    std::ostringstream report;
    EXPECT_EQ(PictureBaker::Bake(data.path(), out.path(), report), 1);
    EXPECT_NE(report.str().find("sprites.json"), std::string::npos) << report.str();
    EXPECT_FALSE(std::filesystem::exists(out.path() / PictureBaker::LAYOUT_FILE));
}

// The desktop bake: each scale's pictures at the size the window rasterises
// them for that scale, pixel for pixel what the SVG renderer makes, with
// the fingerprint of their source and the window's icon.
TEST(PictureBakerTest, EachScaleHoldsThePicturesAsTheWindowWouldRasteriseThem) {
    TempDir out;
    std::ostringstream report;
    const std::filesystem::path data = STARHOP_SOURCE_DATA_DIR;
    // Two scales and an icon source are passed here, where the first test relies on the defaults.
    // A scale's key is its value in thousandths, so these become "375" and "1000".
    ASSERT_EQ(PictureBaker::Bake(data, out.path(), report, {0.375f, 1.0f}, "art/skin_red.svg"), 0) << report.str();
    const nlohmann::json sprites = ReadJson(data / "sprites.json");
    const nlohmann::json layout = ReadJson(out.path() / PictureBaker::LAYOUT_FILE);
    ASSERT_TRUE(layout.is_object());
    ASSERT_TRUE(layout["scales"].is_object());
    EXPECT_EQ(layout["scales"].size(), 2u);
    // The browser's full-size list is the scale-1 one.
    EXPECT_EQ(layout["pictures"], layout["scales"]["1000"]);
    const nlohmann::json& small = layout["scales"]["375"];
    ASSERT_EQ(small.size(), sprites.size());
    bool comparedPixels = false;
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        SCOPED_TRACE(it.key());
        const nlohmann::json& p = small[it.key()];
        int rw = 0, rh = 0;
        // The expected size comes from the same function the window uses, so baked and drawn sizes
        // cannot drift apart by a rounding step.
        BakedArt::RasterSize(it.value()["w"], it.value()["h"], 0.375f, rw, rh);
        EXPECT_EQ(p["w"].get<int>(), rw);
        EXPECT_EQ(p["h"].get<int>(), rh);
        EXPECT_NE(p["file"], layout["scales"]["1000"][it.key()]["file"]) << "each scale has files of its own";
        // An index entry may name its own file; without one the picture's key gives the path under
        // art.
        const std::filesystem::path svg = data / it.value().value("file", "art/" + it.key() + ".svg");
        EXPECT_EQ(layout["sources"][it.key()].get<std::string>(), BakedArt::Fingerprint(svg));
        // One picture is enough for the full pixel comparison. The size limit passes over tiny
        // ones: 63 x 63 is 3969 pixels and too small, 64 x 64 is 4096 and will do.
        if (!comparedPixels && rw * rh > 4000) {
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            std::string error;
            ASSERT_TRUE(platform::ReadPng(out.path() / p["file"].get<std::string>(), w, h, rgba, error)) << error;
            platform::RasterImage direct;
            ASSERT_TRUE(platform::RasterizeSvg(svg, rw, rh, direct, error)) << error;
            EXPECT_EQ(rgba, direct.rgba) << "the baked copy is not the rasterised picture";
            comparedPixels = true;
        }
    }
    // Guards the test itself: if no picture were large enough, the pixel comparison would be
    // skipped without a word.
    EXPECT_TRUE(comparedPixels);
    const nlohmann::json& icon = layout["icon"];
    ASSERT_TRUE(icon.is_object());
    EXPECT_EQ(icon["fingerprint"].get<std::string>(), BakedArt::Fingerprint(data / "art/skin_red.svg"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(out.path() / icon["file"].get<std::string>(), w, h, rgba, error)) << error;
    EXPECT_EQ(w, BakedArt::ICON_SIDE);
    EXPECT_EQ(h, BakedArt::ICON_SIDE);
}

// Picks the next baked scale up, so pictures are shrunk rather than stretched: 0.3 draws with
// 0.375. Above 1 there is nothing larger, so 3.0 still gets 1.
TEST(BakedArtTest, AWindowDrawsWithTheSmallestBakedScaleAtOrAboveItsOwn) {
    const std::pair<float, float> cases[] = {{0.1f, 0.25f},  {0.25f, 0.25f}, {0.3f, 0.375f}, {0.5f, 0.5f},
                                             {0.51f, 0.625f}, {0.99f, 1.0f},  {1.0f, 1.0f},   {3.0f, 1.0f}};
    for (const auto& [needed, drawn] : cases) {
        EXPECT_FLOAT_EQ(BakedArt::ScaleFor(needed), drawn) << needed;
    }
    EXPECT_EQ(BakedArt::ScaleKey(0.375f), "375");
    EXPECT_EQ(BakedArt::ScaleKey(1.0f), "1000");
}

TEST(BakedArtTest, TheFingerprintTellsAnEditedOrMissingSourceApart) {
    TempDir dir;
    const auto write = [&](const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the fingerprint reads it. Truncating keeps nothing of the previous text.
        std::ofstream(dir / "a.svg", std::ios::binary | std::ios::trunc) << text;
        return BakedArt::Fingerprint(dir / "a.svg");
    };
    const std::string original = write("<svg width=\"10\"/>");
    EXPECT_FALSE(original.empty());
    // Writing the same text again must not change the result, so it depends on the content and not
    // on the time of writing. Even one trailing space does change it.
    EXPECT_EQ(write("<svg width=\"10\"/>"), original);
    EXPECT_NE(write("<svg width=\"11\"/>"), original);
    EXPECT_NE(write("<svg width=\"10\"/> "), original);
    EXPECT_EQ(BakedArt::Fingerprint(dir / "missing.svg"), "");
}

TEST(GlyphAtlasRestoreTest, MetricsThatDoNotFitThePageAreRefusedAndChangeNothing) {
    GlyphAtlas source;
    // An atlas that was never built still gives metrics of the right shape. Only the page size and
    // line height are filled in by hand, so no font is needed.
    nlohmann::json good = source.Metrics();
    good["width"] = 8;
    good["height"] = 4;
    good["lineHeight"] = 70;
    const std::vector<uint8_t> page(8 * 4 * 4, 255);

    GlyphAtlas atlas;
    std::string error;
    // The unspoiled metrics must be accepted first. That shows each later refusal comes from the
    // one spoiled value, and gives the atlas a known state to keep.
    ASSERT_TRUE(atlas.Restore(good, 8, 4, page, error)) << error;
    ASSERT_EQ(atlas.lineHeight(), 70);

    struct Case {
        const char* what;
        // Changes one thing in the metrics, the width or the pixels that are about to be passed to
        // Restore.
        std::function<void(nlohmann::json&, int&, std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"another base size", [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m["baseSize"] = 32; }},
        {"another glyph set", [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m["last"] = 255; }},
        {"a page of another size", [](nlohmann::json&, int& w, std::vector<uint8_t>&) { w = 16; }},
        {"pixels missing", [](nlohmann::json&, int&, std::vector<uint8_t>& px) { px.resize(px.size() - 4); }},
        {"a glyph missing", [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m["bold"].erase(0); }},
        {"a glyph outside the page",
         [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m["regular"][33][2] = 1.5; }},
        {"a glyph of text", [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m["regular"][1][4] = "wide"; }},
        {"no line height", [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m["lineHeight"] = 0; }},
        {"not an object", [](nlohmann::json& m, int&, std::vector<uint8_t>&) { m = nlohmann::json::array(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for each case, so one case's damage does not carry over into the next. The
        // atlas itself is shared on purpose, to show that no refusal alters it.
        nlohmann::json metrics = good;
        int width = 8;
        std::vector<uint8_t> pixels = page;
        c.spoil(metrics, width, pixels);
        // Cleared so that the message checked below must come from this call.
        error.clear();
        EXPECT_FALSE(atlas.Restore(metrics, width, 4, pixels, error));
        EXPECT_FALSE(error.empty());
        // Restore has to check everything before it stores anything: after each refusal the line
        // height is still 70, the side 8 and the page 8 * 4 * 4 = 128 bytes.
        EXPECT_EQ(atlas.lineHeight(), 70);
        EXPECT_EQ(atlas.size(), 8);
        EXPECT_EQ(atlas.pixels().size(), page.size());
    }
}

} // namespace
