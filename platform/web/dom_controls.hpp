#pragma once

#include <string>
#include <string_view>

namespace platform {

// The page's keyboard and gamepad names as the engine's control paths.
class DomControls final {
public:
    // A KeyboardEvent.code ("KeyA", "Digit4", "ArrowLeft", "Space") as a
    // keyboard control path, or "" for a key the game cannot bind.
    static std::string KeyPath(std::string_view code);
    // A button of a gamepad in the browser's standard mapping, by index, as
    // a gamepad control path, or nullptr for one the game does not use.
    static const char* GamepadButtonPath(int index);
    // The stick value the game gets for a raw axis reading: a small dead
    // zone reads as centred.
    static float StickAxis(double raw);
};

} // namespace platform
