/*
 * Builds one table of keyboard, gamepad and pointer controls on first use and translates between
 * textual paths and positions in it. Resolve splits a path, lowers its case and searches the table
 * row by row; the resulting ControlRef holds the row's index and an optional part. The other
 * queries take that ref or index and look the row up again. Rows are added only while the table is
 * constructed, so an index keeps its meaning for the whole run.
 */
#include "engine/input/control_path.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

// The lowercase copies sit beside the display spelling so that Resolve need not convert each row
// on every lookup.
struct ControlInfo {
    std::string device;
    std::string name;
    ControlKind kind;
    std::string lowerDevice;
    std::string lowerName;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for a negative char other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Table {
    std::vector<ControlInfo> controls;
    int pointerPosition = -1;
    int pointerPress = -1;

    // Returns the new row's index, the number a ControlRef stores. Letters come first, so "a" is
    // 0, "z" is 25 and "digit0" is 26.
    int Add(const std::string& device, const std::string& name, ControlKind kind) {
        controls.push_back({device, name, kind, Lower(device), Lower(name)});
        return static_cast<int>(controls.size()) - 1;
    }

    Table() {
        for (char c = 'a'; c <= 'z'; ++c) {
            Add("Keyboard", std::string(1, c), ControlKind::Button);
        }
        for (char c = '0'; c <= '9'; ++c) {
            Add("Keyboard", std::string("digit") + c, ControlKind::Button);
        }
        for (const char* k :
             {"space", "enter", "escape", "tab", "backspace", "leftShift", "rightShift", "leftCtrl",
              "rightCtrl", "leftAlt", "rightAlt", "leftArrow", "rightArrow", "upArrow", "downArrow"}) {
            Add("Keyboard", k, ControlKind::Button);
        }
        for (int f = 1; f <= 12; ++f) {
            Add("Keyboard", "f" + std::to_string(f), ControlKind::Button);
        }
        for (const char* b : {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "start", "select",
                              "leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress"}) {
            Add("Gamepad", b, ControlKind::Button);
        }
        Add("Gamepad", "leftTrigger", ControlKind::Axis);
        Add("Gamepad", "rightTrigger", ControlKind::Axis);
        Add("Gamepad", "dpad", ControlKind::Dpad);
        Add("Gamepad", "leftStick", ControlKind::Vector2);
        Add("Gamepad", "rightStick", ControlKind::Vector2);
        // Both indices are taken from Add, so they stay right if rows are inserted above.
        pointerPosition = Add("Pointer", "position", ControlKind::Vector2);
        pointerPress = Add("Pointer", "press", ControlKind::Button);
    }
};

// A function-local static is built on the first call, so the table is ready even for code that
// runs during static initialisation.
const Table& Controls() {
    static const Table table;
    return table;
}

// Expects lowercase text and leaves out untouched when no name matches.
bool ParsePart(std::string_view lower, ControlPart& out) {
    static const std::pair<const char*, ControlPart> parts[] = {
        {"up", ControlPart::Up},       {"down", ControlPart::Down}, {"left", ControlPart::Left},
        {"right", ControlPart::Right}, {"x", ControlPart::X},       {"y", ControlPart::Y},
    };
    for (const auto& [name, part] : parts) {
        if (lower == name) {
            out = part;
            return true;
        }
    }
    return false;
}

const char* PartName(ControlPart p) {
    switch (p) {
    case ControlPart::Up:
        return "up";
    case ControlPart::Down:
        return "down";
    case ControlPart::Left:
        return "left";
    case ControlPart::Right:
        return "right";
    case ControlPart::X:
        return "x";
    case ControlPart::Y:
        return "y";
    default:
        return "";
    }
}

bool Is2D(ControlKind k) {
    return k == ControlKind::Vector2 || k == ControlKind::Dpad;
}

} // namespace

ControlRef ControlPath::Resolve(std::string_view path) {
    // "<Device>/control[/part]"
    if (path.size() < 4 || path.front() != '<') {
        return {};
    }
    size_t close = path.find('>');
    // The '>' must be followed directly by '/', which also guarantees that the substr at close + 2
    // starts within the path or at its end.
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') {
        return {};
    }
    // In "<Gamepad>/dpad/left" close is 8, so the device is the 7 characters from 1 and the rest
    // starts at 10.
    std::string device = Lower(path.substr(1, close - 1));
    std::string_view rest = path.substr(close + 2);
    std::string_view controlName = rest;
    std::string_view partName;
    if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
        controlName = rest.substr(0, slash);
        partName = rest.substr(slash + 1);
    }
    std::string name = Lower(controlName);
    // Digit keys may be written bare ("<Keyboard>/1").
    if (device == "keyboard" && name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
        name = "digit" + name;
    }
    const auto& controls = Controls().controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].lowerDevice != device || controls[i].lowerName != name) {
            continue;
        }
        ControlRef ref{static_cast<int>(i), ControlPart::None};
        // An empty part, as in "<Gamepad>/dpad/", names the whole control.
        if (!partName.empty()) {
            // A part on a button or axis, or an unknown part, makes the whole path invalid instead
            // of falling back to the control.
            if (!Is2D(controls[i].kind) || !ParsePart(Lower(partName), ref.part)) {
                return {};
            }
        }
        return ref;
    }
    return {};
}

// Undoes Resolve up to spelling: "<keyboard>/1" comes back as "<Keyboard>/digit1". An invalid or
// out-of-range ref gives an empty string.
std::string ControlPath::Canonical(ControlRef ref) {
    if (!ref.valid() || ref.control >= ControlCount()) {
        return {};
    }
    const ControlInfo& c = Controls().controls[static_cast<size_t>(ref.control)];
    std::string out = "<" + c.device + ">/" + c.name;
    if (ref.part != ControlPart::None) {
        out += "/";
        out += PartName(ref.part);
    }
    return out;
}

const std::string& ControlPath::DeviceOf(int control) {
    // Returned by reference for a bad index, so it has to outlive the call.
    static const std::string none;
    if (control < 0 || control >= ControlCount()) {
        return none;
    }
    return Controls().controls[static_cast<size_t>(control)].device;
}

ControlKind ControlPath::KindOf(int control) {
    if (control < 0 || control >= ControlCount()) {
        // A bad index reads as Button, so a caller that must tell the two apart checks the ref
        // first, as IsButtonLike does.
        return ControlKind::Button;
    }
    return Controls().controls[static_cast<size_t>(control)].kind;
}

bool ControlPath::IsVector(ControlRef ref) {
    return ref.valid() && ref.part == ControlPart::None && Is2D(KindOf(ref.control));
}

bool ControlPath::IsButtonLike(ControlRef ref) {
    if (!ref.valid()) {
        return false;
    }
    ControlKind k = KindOf(ref.control);
    if (ref.part == ControlPart::None) {
        return k == ControlKind::Button;
    }
    // "dpad/left" counts as a button, but "dpad/x" and "leftStick/left" do not.
    return k == ControlKind::Dpad && ref.part != ControlPart::X && ref.part != ControlPart::Y;
}

int ControlPath::ControlCount() {
    return static_cast<int>(Controls().controls.size());
}
int ControlPath::PointerPosition() {
    return Controls().pointerPosition;
}
int ControlPath::PointerPress() {
    return Controls().pointerPress;
}

} // namespace engine
