#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class GlyphAtlas;
class TextureAtlas;

// Reads what the desktop build baked (see PictureBaker): the layout file
// "pictures.json", one PNG per picture and the glyph page. Small pictures
// go into the shared page at once; large ones are registered to be decoded
// when first drawn, as the window rasterises them.
class BakedPictures final {
public:
    // Queues every picture into `pictures` (packing is the caller's) and
    // registers the large ones; returns how many were taken, or -1 (with
    // `error`) when the layout file cannot be used. A picture whose file is
    // missing or broken is left out with a warning.
    static int LoadPictures(const std::filesystem::path& bakedDir, TextureAtlas& pictures, std::string& error);
    // Fills `glyphs` from the glyph page and its metrics; false, with
    // `error`, when they are missing or do not fit each other.
    static bool LoadGlyphs(const std::filesystem::path& bakedDir, GlyphAtlas& glyphs, std::string& error);
};

} // namespace platform
