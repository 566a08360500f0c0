/*
 * Turns a device kind into its lower-case name; Touch and any out-of-range value both give
 * "touch".
 */
#include "engine/input/input_device_kind.hpp"

namespace engine {

std::string_view InputDeviceKindName(InputDeviceKind kind) {
    switch (kind) {
    case InputDeviceKind::Keyboard: return "keyboard";
    case InputDeviceKind::Gamepad: return "gamepad";
    case InputDeviceKind::Touch: break;
    }
    return "touch";
}

} // namespace engine
