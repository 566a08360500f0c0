#pragma once

#include <string>
#include <string_view>

namespace engine {

// What a device control holds.
enum class ControlKind {
    Button,  // 0 or 1 (any value >= 0.5 reads as pressed)
    Axis,    // one float (a trigger 0..1, a stick's x -1..1)
    Vector2, // two floats (a stick, the pointer position)
    Dpad,    // a 2D value made of four buttons (up, down, left, right)
};

// The part of a 2D control a path names ("<Gamepad>/dpad/left").
enum class ControlPart { None, Up, Down, Left, Right, X, Y };

// A resolved control path: an index into the control table and a part.
struct ControlRef {
    int control = -1;
    ControlPart part = ControlPart::None;

    bool valid() const { return control >= 0; }
    bool operator==(const ControlRef&) const = default;
};

// The table of device controls and the parser of their paths.
//
// A path is "<Device>/control" or "<Device>/control/part", matched without
// regard to case. Devices and controls:
//   <Keyboard>  a … z, digit0 … digit9 (also "0" … "9"), space, enter,
//               escape, tab, backspace, leftShift, rightShift, leftCtrl,
//               rightCtrl, leftAlt, rightAlt, leftArrow, rightArrow,
//               upArrow, downArrow, f1 … f12 — buttons
//   <Gamepad>   buttonSouth, buttonEast, buttonWest, buttonNorth, start,
//               select, leftShoulder, rightShoulder, leftStickPress,
//               rightStickPress — buttons; leftTrigger, rightTrigger — axes;
//               dpad — a 2D value of four buttons; leftStick, rightStick —
//               2D values
//   <Pointer>   position — 2D, screen pixels with the origin at the lower
//               left and y up; press — button
// Parts of every 2D control: up, down, left, right (0..1 each) and x, y.
class ControlPath final {
public:
    // An invalid ref when the path names no control.
    static ControlRef Resolve(std::string_view path);
    // The path in its table spelling, e.g. "<Gamepad>/dpad/left".
    static std::string Canonical(ControlRef ref);
    // The device name of a control, e.g. "Keyboard".
    static const std::string& DeviceOf(int control);
    static ControlKind KindOf(int control);
    // True when the ref reads and writes a 2D value (a 2D control, no part).
    static bool IsVector(ControlRef ref);
    // True when the ref reads as a button (a button, or a dpad's direction).
    static bool IsButtonLike(ControlRef ref);
    static int ControlCount();

    static int PointerPosition();
    static int PointerPress();
};

} // namespace engine
