/*
 * Reads the sprite index, rasterises each usable entry to a PNG, then renders the glyph page, and
 * last writes the layout that names them. A picture that fails is reported and counted while the
 * run goes on, so one run shows the problems of all pictures. The layout is written only when
 * nothing failed, and it is swapped in by a rename, so it never names a picture this run could not
 * make.
 */
#include "platform/sdl_gl/picture_baker.hpp"

#include "platform/sdl_gl/art_limits.hpp"
#include "platform/sdl_gl/glyph_atlas.hpp"
#include "platform/sdl_gl/screenshot.hpp"
#include "platform/sdl_gl/svg_rasterizer.hpp"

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
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        out += plain ? c : '_';
    }
    // An empty name still needs a file name. Otherwise the length is kept: "ship/red 2" becomes
    // "ship_red_2".
    return out.empty() ? std::string("_") : out;
}

bool WriteLayout(const std::filesystem::path& file, const nlohmann::json& layout, std::ostream& report) {
    // Written beside the target and then renamed over it, so a failed write leaves the earlier
    // layout in place.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << layout.dump(1) << '\n';
        // One test covers opening, writing and flushing, since a stream that failed earlier stays
        // failed. The flush is explicit because the destructor would not report an error; the
        // scope closes the file before the rename.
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

int PictureBaker::Bake(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
                       std::ostream& report) {
    const std::filesystem::path index = dataDir / "sprites.json";
    std::ifstream in(index);
    if (!in) {
        report << "cannot read " << index.string() << '\n';
        return 1;
    }
    // Parsing without exceptions gives a discarded value for broken JSON, which the object test
    // below turns away too.
    const nlohmann::json sprites = nlohmann::json::parse(in, nullptr, false);
    if (!sprites.is_object()) {
        report << index.string() << " is not a JSON object\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir / "pictures", ec);
    if (ec) {
        report << "cannot create " << (outDir / "pictures").string() << ": " << ec.message() << '\n';
        return 1;
    }

    int failures = 0;
    nlohmann::json pictures = nlohmann::json::object();
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const nlohmann::json& e = it.value();
        if (!e.is_object()) {
            continue;
        }
        const int w = e.value("w", 0), h = e.value("h", 0);
        // Entries without a positive size are passed over and do not count as failures.
        if (w <= 0 || h <= 0) {
            continue;
        }
        // The largest a window rasterises it: the full reference screen.
        const float shrink = std::min(1.0f, static_cast<float>(MAX_PICTURE_SIDE) / static_cast<float>(std::max(w, h)));
        // Shrinks only, as the factor is at most 1. The floor of 1 keeps thin pictures alive: were
        // the limit 1000, a 4000 by 2 picture would get the factor 0.25, and its height of 0.5
        // would be cut to 0.
        const int rw = std::max(1, static_cast<int>(static_cast<float>(w) * shrink));
        const int rh = std::max(1, static_cast<int>(static_cast<float>(h) * shrink));
        RasterImage image;
        std::string error;
        // An entry without "file" is looked up by its sprite name, under art/ in the data
        // directory.
        const std::string source = e.value("file", "art/" + it.key() + ".svg");
        if (!RasterizeSvg(dataDir / source, rw, rh, image, error)) {
            report << "picture " << it.key() << ": " << error << '\n';
            ++failures;
            continue;
        }
        const std::string file = "pictures/" + FileName(it.key()) + ".png";
        if (!WritePng(outDir / file, image.width, image.height, image.rgba, error)) {
            report << "picture " << it.key() << ": " << error << '\n';
            ++failures;
            continue;
        }
        // Keyed by the sprite name as it stands, not the cleaned file name, and with the size of
        // the image actually made. The pixel count is taken in 64 bits so that the product cannot
        // overflow an int.
        pictures[it.key()] = {{"file", file},
                              {"w", image.width},
                              {"h", image.height},
                              {"onDemand", static_cast<int64_t>(image.width) * image.height > ON_DEMAND_PIXELS}};
    }

    GlyphAtlas glyphs;
    std::string error;
    nlohmann::json glyphLayout;
    if (!glyphs.Build(REGULAR_FONT, BOLD_FONT, error)) {
        report << "glyphs: " << error << '\n';
        ++failures;
    } else if (!WritePng(outDir / "glyphs.png", glyphs.size(), glyphs.height(), glyphs.pixels(), error)) {
        report << "glyphs: " << error << '\n';
        ++failures;
    } else {
        glyphLayout = {{"file", "glyphs.png"}, {"metrics", glyphs.Metrics()}};
    }
    // Only the layout is held back here; PNG files written earlier in the run stay on disk.
    if (failures > 0) {
        report << failures << " of the pictures and glyphs could not be baked; " << LAYOUT_FILE
               << " is left as it was\n";
        return 1;
    }
    if (!WriteLayout(outDir / LAYOUT_FILE, {{"pictures", pictures}, {"glyphs", glyphLayout}}, report)) {
        return 1;
    }
    report << "Baked " << pictures.size() << " pictures and the glyph page into " << outDir.string() << '\n';
    return 0;
}

} // namespace platform
