#pragma once

// Models for draw lists built by hand in the window tests.

#include "platform/sdl_gl/draw_list.hpp"
#include "platform/sdl_gl/primitive_meshes.hpp"

#include <array>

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

} // namespace testsupport
