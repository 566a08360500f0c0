/*
 * Loads an image file or the GL back buffer into one RGBA layout and counts the pixels in which
 * two such pictures differ.
 */
#include "support/picture.hpp"

#include "platform/sdl_gl/screenshot.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>

namespace testsupport {

Picture Picture::FromFile(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, which the byte count
    // below relies on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(file.c_str(), &picture.w, &picture.h, &channels, 4), stbi_image_free);
    if (data == nullptr) {
        return {};
    }
    picture.rgba.assign(data.get(), data.get() + static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h) * 4);
    return picture;
}

Picture Picture::FromBackBuffer(int width, int height) {
    Picture picture;
    picture.w = width;
    picture.h = height;
    platform::ReadBackBuffer(width, height, picture.rgba);
    return picture;
}

size_t DifferentPixels(const Picture& a, const Picture& b, bool alphaToo) {
    const size_t common = std::min(a.rgba.size(), b.rgba.size()) / 4 * 4;
    // A 20-byte and a 12-byte picture share 12 bytes; the 8 left over count as (8 + 3) / 4 = 2
    // differing pixels, a partial one rounding up.
    size_t n = (std::max(a.rgba.size(), b.rgba.size()) - common + 3) / 4;
    const size_t channels = alphaToo ? 4 : 3;
    for (size_t i = 0; i < common; i += 4) {
        n += !std::equal(&a.rgba[i], &a.rgba[i] + channels, &b.rgba[i]);
    }
    return n;
}

} // namespace testsupport
