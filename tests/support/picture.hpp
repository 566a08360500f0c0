#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// An RGBA picture, top row first: a PNG the game wrote, or what a window
// drew, read back from it.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;

    // The PNG in `file`; empty when it cannot be read.
    static Picture FromFile(const std::filesystem::path& file);
    // What the current GL context drew in its back buffer, `width` by `height`.
    static Picture FromBackBuffer(int width, int height);

    // One pixel's channels as numbers (a failed check prints them as such).
    struct Pixel {
        int r, g, b, a;
    };

    bool empty() const { return rgba.empty(); }
    // The four bytes of pixel (x, y), from the top left.
    const uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    }
    Pixel PixelAt(int x, int y) const {
        const uint8_t* p = At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

// How many pixels differ in red, green or blue between `a` and `b` (with
// `alphaToo`, in alpha as well); every pixel one has beyond the other
// counts as different.
size_t DifferentPixels(const Picture& a, const Picture& b, bool alphaToo = false);

} // namespace testsupport
