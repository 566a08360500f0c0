/*
 * Bakes the SVG art, an optional icon and the glyph page into PNG files, then writes the layout
 * that describes them. Bake walks the sprite index once per scale, sends each usable entry through
 * RasterizeSvg and WritePng, and collects the layout in memory. A picture that fails is reported
 * and counted without ending the run, so one run can show several problems. The layout comes last
 * and only when nothing failed, so it never lists a picture that this run could not make.
 */
#include "platform/bake/picture_baker.hpp"

#include "platform/bake/svg_rasterizer.hpp"
#include "platform/sdl_gl/art_limits.hpp"
#include "platform/sdl_gl/baked_art.hpp"
#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/sdl_gl/screenshot.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <system_error>

namespace platform {

namespace {

// A picture's file name from its sprite name: the names are the authors',
// so anything outside a plain file-name alphabet is replaced.
std::string FileName(const std::string& name) {
    // Works byte by byte: "door/left 2" becomes "door_left_2", and a letter of two bytes in UTF-8
    // becomes two underscores. An empty name becomes "_", so the file still has a stem.
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the earlier layout untouched.
bool WriteLayout(const std::filesystem::path& file, const nlohmann::json& layout, std::ostream& report) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << layout.dump(1) << '\n';
        // One check covers opening, writing and flushing, because the stream keeps its fail state
        // from any of them.
        if (!out.flush()) {
            report << "cannot write " << temporary.string() << '\n';
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        report << "cannot write " << file.string() << ": " << ec.message() << '\n';
        return false;
    }
    return true;
}

} // namespace

int PictureBaker::Bake(const std::filesystem::path& dataDir, const std::filesystem::path& outDir, std::ostream& report,
                       const std::vector<float>& scales, const std::string& icon) {
    const std::filesystem::path index = dataDir / "sprites.json";
    std::ifstream in(index);
    if (!in) {
        report << "cannot read " << index.string() << '\n';
        return 1;
    }
    // With exceptions off, broken JSON gives a discarded value. That is not an object, so the next
    // check catches it too.
    const nlohmann::json sprites = nlohmann::json::parse(in, nullptr, false);
    if (!sprites.is_object()) {
        report << index.string() << " is not a JSON object\n";
        return 1;
    }
    std::error_code ec;

    int failures = 0;
    nlohmann::json pictures = nlohmann::json::object();
    nlohmann::json scaled = nlohmann::json::object();
    nlohmann::json sources = nlohmann::json::object();
    for (float scale : scales) {
        const std::string key = BakedArt::ScaleKey(scale);
        // Full-size pictures keep the folder the browser build reads.
        const std::string folder = scale == 1.0f ? std::string("pictures/") : "pictures/" + key + "/";
        // Creates outDir as well when it is missing; a folder that already exists is no error. A
        // failure here ends the run at once, since no picture of this scale could be written.
        std::filesystem::create_directories(outDir / folder, ec);
        if (ec) {
            report << "cannot create " << (outDir / folder).string() << ": " << ec.message() << '\n';
            return 1;
        }
        nlohmann::json& atScale = scaled[key];
        atScale = nlohmann::json::object();
        for (auto it = sprites.begin(); it != sprites.end(); ++it) {
            const nlohmann::json& e = it.value();
            if (!e.is_object()) {
                continue;
            }
            const int w = e.value("w", 0), h = e.value("h", 0);
            // A missing size reads as 0. Such entries are passed over without counting as
            // failures, so they do not hold back the layout.
            if (w <= 0 || h <= 0) {
                continue;
            }
            int rw = 0, rh = 0;
            BakedArt::RasterSize(w, h, scale, rw, rh);
            RasterImage image;
            std::string error;
            // Without a "file" field, the sprite "door" is read from art/door.svg under the data
            // folder.
            const std::filesystem::path source = dataDir / e.value("file", "art/" + it.key() + ".svg");
            if (!RasterizeSvg(source, rw, rh, image, error)) {
                report << "picture " << it.key() << ": " << error << '\n';
                ++failures;
                continue;
            }
            // Kept relative to outDir, because this same string goes into the layout.
            const std::string file = folder + FileName(it.key()) + ".png";
            if (!WritePng(outDir / file, image.width, image.height, image.rgba, error)) {
                report << "picture " << it.key() << ": " << error << '\n';
                ++failures;
                continue;
            }
            // The cast comes before the multiplication so that the area is computed in 64 bits:
            // 50000 by 50000 is 2.5 billion, more than a 32-bit int holds.
            const nlohmann::json entry = {
                {"file", file},
                {"w", image.width},
                {"h", image.height},
                {"onDemand", static_cast<int64_t>(image.width) * image.height > ON_DEMAND_PIXELS}};
            atScale[it.key()] = entry;
            // "pictures" is filled from the 1.0 scale only, so a run without that scale leaves it
            // empty.
            if (scale == 1.0f) {
                pictures[it.key()] = entry;
            }
            // Keyed by name without the scale, so further scales write the same key again.
            sources[it.key()] = BakedArt::Fingerprint(source);
        }
    }

    // Stays null when no icon is asked for, and the layout then has no "icon" key.
    nlohmann::json iconLayout;
    if (!icon.empty()) {
        RasterImage image;
        std::string error;
        // The PNG is written only if rasterising worked, so `error` comes from the step that
        // failed.
        if (!RasterizeSvg(dataDir / icon, BakedArt::ICON_SIDE, BakedArt::ICON_SIDE, image, error) ||
            !WritePng(outDir / "icon.png", image.width, image.height, image.rgba, error)) {
            report << "icon " << icon << ": " << error << '\n';
            ++failures;
        } else {
            iconLayout = {{"file", "icon.png"}, {"source", icon}, {"fingerprint", BakedArt::Fingerprint(dataDir / icon)}};
        }
    }

    GlyphAtlas glyphs;
    std::string error;
    nlohmann::json glyphLayout;
    // The glyph page is tried even after pictures have failed, so its problems show up in the same
    // run.
    if (!glyphs.Build(REGULAR_FONT, BOLD_FONT, error)) {
        report << "glyphs: " << error << '\n';
        ++failures;
    } else if (!WritePng(outDir / "glyphs.png", glyphs.size(), glyphs.height(), glyphs.pixels(), error)) {
        report << "glyphs: " << error << '\n';
        ++failures;
    } else {
        glyphLayout = {{"file", "glyphs.png"}, {"metrics", glyphs.Metrics()}};
    }
    // Returns before WriteLayout, which is what leaves the earlier layout in place.
    if (failures > 0) {
        report << failures << " of the pictures and glyphs could not be baked; " << LAYOUT_FILE
               << " is left as it was\n";
        return 1;
    }
    nlohmann::json layout = {{"pictures", pictures}, {"glyphs", glyphLayout}, {"scales", scaled}, {"sources", sources}};
    if (!iconLayout.is_null()) {
        layout["icon"] = iconLayout;
    }
    if (!WriteLayout(outDir / LAYOUT_FILE, layout, report)) {
        return 1;
    }
    // `sources` counts each picture once: 10 pictures at 3 scales are reported as 10, not 30.
    report << "Baked " << sources.size() << " pictures at " << scales.size() << " scales and the glyph page into " << outDir.string() << '\n';
    return 0;
}

} // namespace platform
