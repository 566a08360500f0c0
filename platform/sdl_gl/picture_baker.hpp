#pragma once

#include <filesystem>
#include <iosfwd>

namespace platform {

// Rasterises what the window makes at run time (every picture listed in
// data/sprites.json, at the largest size a window draws it, and the glyph
// page of the two faces) into PNG files plus one layout file,
// "pictures.json", for a build that has no SVG or font renderer of its own
// (the browser's). The layout names each picture's file and size and whether
// it is made on first use, and carries the glyph metrics.
class PictureBaker final {
public:
    static constexpr const char* LAYOUT_FILE = "pictures.json";

    // Writes into `outDir` (created if needed); progress and problems go to
    // `report`. Returns the exit code of the run: 0, or 1 when a picture or
    // the glyph page could not be made or written.
    static int Bake(const std::filesystem::path& dataDir, const std::filesystem::path& outDir, std::ostream& report);
};

} // namespace platform
