/*
 * Turns control writes given by path, pointer or finger into work queued on the InputSystem,
 * without touching the input state itself. Both Set overloads resolve the path and then check that
 * the value's shape fits the control, so a true result means queued, not yet applied. Control
 * changes are tagged Device, which is what makes PollInput record them once they take effect.
 */
#include "engine/input/input_devices.hpp"

#include "engine/input/control_path.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log.hpp"

#include <string>

namespace engine {

bool InputDevices::Set(std::string_view path, float value) {
    ControlRef ref = ControlPath::Resolve(path);
    if (!ref.valid()) {
        Log::Warning("Unknown input control '" + std::string(path) + "'");
        return false;
    }
    if (ControlPath::IsVector(ref)) {
        Log::Warning("Input control '" + std::string(path) + "' takes a 2D value");
        return false;
    }
    // A single value travels in x, where InputState::Apply looks for it; y is only filler.
    InputSystem::Instance().Queue(ref, {value, 0.0f}, InputSystem::Source::Device);
    return true;
}

bool InputDevices::Set(std::string_view path, Vector2 value) {
    ControlRef ref = ControlPath::Resolve(path);
    if (!ref.valid()) {
        Log::Warning("Unknown input control '" + std::string(path) + "'");
        return false;
    }
    if (!ControlPath::IsVector(ref)) {
        Log::Warning("Input control '" + std::string(path) + "' takes a single value");
        return false;
    }
    InputSystem::Instance().Queue(ref, value, InputSystem::Source::Device);
    return true;
}

void InputDevices::SetPointerPosition(Vector2 screenPixels) {
    InputSystem::Instance().Queue(ControlRef{ControlPath::PointerPosition()}, screenPixels,
                                  InputSystem::Source::Device);
}

void InputDevices::SetPointerPressed(bool pressed) {
    InputSystem::Instance().Queue(ControlRef{ControlPath::PointerPress()}, {pressed ? 1.0f : 0.0f, 0.0f},
                                  InputSystem::Source::Device);
}

// The delta is left unset because the input system works it out from the finger's last position. A
// finger number of 0 or below is dropped by QueueFinger.
void InputDevices::SetFinger(int finger, PointerEventKind kind, Vector2 screenPixels) {
    PointerEvent e;
    e.kind = kind;
    e.position = screenPixels;
    e.pointerId = finger;
    InputSystem::Instance().QueueFinger(e);
}

bool InputDevices::IsKnownControl(std::string_view path) {
    return ControlPath::Resolve(path).valid();
}

} // namespace engine
