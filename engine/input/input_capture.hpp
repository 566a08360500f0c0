#pragma once

#include "engine/input/control_path.hpp"
#include "engine/input/pointer_event.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// A layer that takes every input change while it is on screen (a
// full-screen advertisement). While one holds the capture, the input state
// still follows the devices, but pointer events reach only the capture (not
// the touch library, not the UI event system) and no input action is
// evaluated, so nothing drawn under it reacts to a tap or a key.
class InputCapture {
public:
    virtual ~InputCapture() = default;

    // A press, release or move of the pointer, in screen pixels (origin
    // lower left).
    virtual void OnCapturedPointer(const PointerEvent& e) = 0;
    // Any other control change (keys, gamepad buttons and sticks).
    virtual void OnCapturedControl(ControlRef /*ref*/, Vector2 /*value*/) {}
};

} // namespace engine
