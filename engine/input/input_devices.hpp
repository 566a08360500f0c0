#pragma once

#include "engine/input/pointer_event.hpp"
#include "engine/math/vector2.hpp"

#include <string_view>

namespace engine {

// The writing side of the device layer, for the platform back-end and tests:
// each call queues a control change that the input poll applies at the start
// of the next frame (or of this frame, when called from an input callback).
// Paths are those of ControlPath; the pointer position is in screen pixels
// with the origin at the lower left. An unknown path, or a value of the
// wrong shape, is refused with a warning.
class InputDevices final {
public:
    // A button (0/1), an axis, or one part of a 2D control.
    static bool Set(std::string_view path, float value);
    // A whole 2D control (a stick, the dpad, the pointer position).
    static bool Set(std::string_view path, Vector2 value);
    static bool Press(std::string_view path) { return Set(path, 1.0f); }
    static bool Release(std::string_view path) { return Set(path, 0.0f); }

    static void SetPointerPosition(Vector2 screenPixels);
    static void SetPointerPressed(bool pressed);
    // A further finger (multi-touch), `finger` from 1 while the leading one
    // is the pointer: pressed, moved or lifted at a screen point. It goes to
    // the touch library and the UI as a pointer of its own (see
    // InputSystem::QueueFinger).
    static void SetFinger(int finger, PointerEventKind kind, Vector2 screenPixels);

    static bool IsKnownControl(std::string_view path);
};

} // namespace engine
