#pragma once

// Models and pictures for draw lists built by hand in the window tests.

#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/primitive_meshes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// A `kind` model of `size` units along each axis, centred on (x, y, z).
inline platform::DrawList::Mesh Model(platform::PrimitiveKind kind, float x, float y, float z, float size,
                                      std::array<float, 4> color) {
    platform::DrawList::Mesh m{};
    m.kind = kind;
    m.model[0] = m.model[5] = m.model[10] = size;
    m.model[15] = 1.0f;
    m.model[12] = x;
    m.model[13] = y;
    m.model[14] = z;
    m.color = color;
    return m;
}

// A `w` by `h` RGBA picture in which every row and column differs, so
// filtering or a shifted copy shows; with `opaque` false, every other pixel
// is translucent.
inline std::vector<uint8_t> Gradient(int w, int h, bool opaque = true) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            p[3] = opaque ? 255 : static_cast<uint8_t>((x + y) % 2 ? 255 : 90);
        }
    }
    return rgba;
}

} // namespace testsupport
