#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

enum class PointerEventKind { Down, Up, Move };

// One change of the pointer, as the input poll sees it: pressed, released,
// or moved (pressed or not). Positions are screen pixels, origin lower left.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    Vector2 position;
    Vector2 delta;
    int pointerId = 0;
};

} // namespace engine
