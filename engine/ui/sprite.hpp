#pragma once

#include "engine/math/vector2.hpp"

#include <string>

namespace engine {

// A named picture: its size in pixels, its pivot in pixels from the lower
// left corner, the borders a sliced image keeps unscaled, and the file the
// renderer draws it from.
struct Sprite {
    std::string name;
    Vector2 size;
    Vector2 pivot;
    // Left, bottom, right, top, in pixels.
    float borderLeft = 0.0f;
    float borderBottom = 0.0f;
    float borderRight = 0.0f;
    float borderTop = 0.0f;
    std::string file;
    float pixelsPerUnit = 100.0f;
};

} // namespace engine
