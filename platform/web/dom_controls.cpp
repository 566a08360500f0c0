/*
 * Translates what the browser reports for keys, gamepad buttons and sticks into the engine's paths
 * and values. The functions are stateless lookups, and input they do not know comes back as an
 * empty string, a null pointer or zero.
 */
#include "platform/web/dom_controls.hpp"

#include <cmath>

namespace platform {

std::string DomControls::KeyPath(std::string_view code) {
    // Letters and digits are built from the code itself: "KeyA" becomes "<Keyboard>/a" and
    // "Digit4" becomes "<Keyboard>/digit4". The exact length check keeps longer codes out, so
    // "Numpad4" matches nothing here or in the table and yields "".
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return std::string("<Keyboard>/") + static_cast<char>(code[3] - 'A' + 'a');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return std::string("<Keyboard>/digit") + code[5];
    }
    struct Named {
        std::string_view code;
        const char* path;
    };
    static constexpr Named NAMED[] = {
        {"Space", "<Keyboard>/space"},         {"Enter", "<Keyboard>/enter"},
        {"NumpadEnter", "<Keyboard>/enter"},   {"Escape", "<Keyboard>/escape"},
        {"Tab", "<Keyboard>/tab"},             {"Backspace", "<Keyboard>/backspace"},
        {"ArrowLeft", "<Keyboard>/leftArrow"}, {"ArrowRight", "<Keyboard>/rightArrow"},
        {"ArrowUp", "<Keyboard>/upArrow"},     {"ArrowDown", "<Keyboard>/downArrow"},
        {"ShiftLeft", "<Keyboard>/leftShift"}, {"ShiftRight", "<Keyboard>/rightShift"},
        {"ControlLeft", "<Keyboard>/leftCtrl"}, {"ControlRight", "<Keyboard>/rightCtrl"},
        {"AltLeft", "<Keyboard>/leftAlt"},     {"AltRight", "<Keyboard>/rightAlt"},
    };
    for (const Named& n : NAMED) {
        if (n.code == code) {
            return n.path;
        }
    }
    return {};
}

const char* DomControls::GamepadButtonPath(int index) {
    // In the standard mapping 6 and 7 are the triggers and 10 and 11 the stick presses; they fall
    // to the default, as does a negative index.
    switch (index) {
    case 0: return "<Gamepad>/buttonSouth";
    case 1: return "<Gamepad>/buttonEast";
    case 2: return "<Gamepad>/buttonWest";
    case 3: return "<Gamepad>/buttonNorth";
    case 4: return "<Gamepad>/leftShoulder";
    case 5: return "<Gamepad>/rightShoulder";
    case 8: return "<Gamepad>/select";
    case 9: return "<Gamepad>/start";
    case 12: return "<Gamepad>/dpad/up";
    case 13: return "<Gamepad>/dpad/down";
    case 14: return "<Gamepad>/dpad/left";
    case 15: return "<Gamepad>/dpad/right";
    default: return nullptr;
    }
}

float DomControls::StickAxis(double raw) {
    constexpr double DEAD = 0.2;
    // NaN and infinities read as centred. The value is not rescaled past the dead zone, so 0.19
    // gives 0, 0.2 stays 0.2, and 1.3 is clamped to 1.
    if (!std::isfinite(raw) || std::fabs(raw) < DEAD) {
        return 0.0f;
    }
    return static_cast<float>(raw > 1.0 ? 1.0 : (raw < -1.0 ? -1.0 : raw));
}

} // namespace platform
