#pragma once

#include <string_view>

namespace engine {

// The kind of device a player is using, as far as on-screen wording goes:
// a finger or mouse on the on-screen controls, the keyboard, or a game
// controller.
enum class InputDeviceKind { Touch, Keyboard, Gamepad };

// "touch", "keyboard", "gamepad".
std::string_view InputDeviceKindName(InputDeviceKind kind);

} // namespace engine
