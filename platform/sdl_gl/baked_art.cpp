/*
 * Settles the choices the bake and the game must make alike: which scale serves a request, its
 * key, whether a source is unchanged, and a picture's raster size. It keeps no state, so equal
 * inputs give equal answers.
 */
#include "platform/sdl_gl/baked_art.hpp"

#include "platform/sdl_gl/art_limits.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace platform {

float BakedArt::ScaleFor(float scale) {
    for (float s : SCALES) {
        if (s >= scale - 1e-4f) {
            return s;
        }
    }
    return SCALES.back();
}

std::string BakedArt::ScaleKey(float scale) {
    return std::to_string(static_cast<int>(std::lround(scale * 1000.0f)));
}

std::string BakedArt::Fingerprint(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    // FNV-1a over the bytes, with the length: enough to tell an edited
    // picture from the one baked, which is all it is asked.
    uint64_t hash = 14695981039346656037ull;
    uint64_t length = 0;
    char buffer[16384];
    while (in) {
        // The last read usually comes up short and fails the stream, yet gcount still reports its
        // bytes.
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
        length += static_cast<uint64_t>(got);
    }
    // A read error midway yields no fingerprint, never that of a partial file.
    if (in.bad()) {
        return {};
    }
    char text[48];
    std::snprintf(text, sizeof text, "%016llx-%llu", static_cast<unsigned long long>(hash),
                  static_cast<unsigned long long>(length));
    return text;
}

void BakedArt::RasterSize(int authoredWidth, int authoredHeight, float scale, int& width, int& height) {
    // 2048x1024 at 0.75: the cap gives 1024/2048 = 0.5, hence 1024x512.
    const float shrink = std::min(scale, static_cast<float>(MAX_PICTURE_SIDE) /
                                             static_cast<float>(std::max(authoredWidth, authoredHeight)));
    width = std::max(1, static_cast<int>(static_cast<float>(authoredWidth) * shrink));
    height = std::max(1, static_cast<int>(static_cast<float>(authoredHeight) * shrink));
}

} // namespace platform
