#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Renders an SVG picture to straight-alpha RGBA pixels with librsvg.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Renders at the given size (0 for the picture's own size). False, with
// `error` set, when the file cannot be read or parsed.
bool RasterizeSvg(const std::filesystem::path& file, int width, int height, RasterImage& out, std::string& error);

} // namespace platform
