#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

// A finger on the screen (the pointer while it is pressed), as the touch
// events report it. Positions are screen pixels, origin lower left.
struct Finger {
    int index = 0;
    Vector2 screenPosition;
    // Where it was at the previous finger update (the down point at first).
    Vector2 lastScreenPosition;
    Vector2 startScreenPosition;
    // Real time (Time::unscaledTime) when it went down.
    double downTime = 0.0;

    Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

} // namespace engine
