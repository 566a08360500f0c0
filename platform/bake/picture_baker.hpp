#pragma once

#include "platform/sdl_gl/baked_art.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {

// Rasterises what the window draws (every picture listed in
// data/sprites.json, at each of the given picture scales, the window's icon
// and the glyph page of the two faces) into PNG files plus one layout file,
// "pictures.json", so that neither the browser build nor the desktop game
// needs an SVG renderer of its own. The layout names each picture's file and
// size per scale ("pictures" holds the full-size ones the browser reads) and
// whether it is made on first use, the fingerprint of each picture's source
// (a picture whose SVG changed since is not used), and the glyph metrics.
class PictureBaker final {
public:
    static constexpr const char* LAYOUT_FILE = BakedArt::LAYOUT_FILE;

    // Writes into `outDir` (created if needed); progress and problems go to
    // `report`. Returns the exit code of the run: 0, or 1 when a picture or
    // the glyph page could not be made or written.
    // `icon`, when set, is the data file of the window's icon.
    static int Bake(const std::filesystem::path& dataDir, const std::filesystem::path& outDir, std::ostream& report,
                    const std::vector<float>& scales = {1.0f}, const std::string& icon = {});
};

} // namespace platform
