/*
 * Reads a whole PNG into memory, has stb_image decode it, and copies the pixels into the caller's
 * vector. The size and pixels are written only once decoding has succeeded, so a failed call
 * changes nothing but `error`.
 */
#include "platform/web/png_file.hpp"

#define STB_IMAGE_IMPLEMENTATION
// Kept to this file: a program linking it may have its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace platform {

bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The decoder takes its length as an int, so a longer file is turned away before the cast
    // below could cut it short.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = file.string() + " is empty or too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        error = file.string() + " is not a PNG picture (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        if (pixels != nullptr) {
            stbi_image_free(pixels);
        }
        return false;
    }
    width = w;
    height = h;
    // Four bytes a pixel, as asked of the decoder whatever the file holds: 2 x 3 pixels take 24
    // bytes. The copy must come before the decoder's buffer is freed.
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace platform
