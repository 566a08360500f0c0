/*
 * Copies the GL back buffer into memory and saves such pixels as a PNG, at four bytes per pixel
 * with no gaps between rows.
 */
#include "platform/sdl_gl/screenshot.hpp"

#include "platform/sdl_gl/gl_api.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace platform {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // Keeps the encoder from reading past the buffer: a 2 x 2 picture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

void ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Call this before the buffers are swapped, as the back buffer's contents are undefined
    // afterwards.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    // Turns the rows over: with a height of 3, row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(y) * rowBytes], &raw[static_cast<size_t>(height - 1 - y) * rowBytes],
                    rowBytes);
    }
}

} // namespace platform
