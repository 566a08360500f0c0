#pragma once

#include "engine/input/input_device_kind.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonReader;
}

namespace Zelmar::UI {

// One language's on-screen wording, read from a JSON object of key → text.
// A text may instead be an object with a wording per device, so a hint can
// say "Tap to jump" to a phone player and "Press Space to jump" at a
// keyboard: {"touch": …, "keyboard": …, "gamepad": …}. "touch" is required
// there; a device without its own wording uses the touch one.
class TextTable final {
public:
    // Reads `json`; what is wrong goes to `reader` as faults naming the
    // entry ("<file>: /jump/touch: expected a text, got 3"). Entries that
    // cannot be read are left out and the rest kept, so one bad entry costs
    // only itself.
    static TextTable Parse(std::string_view json, engine::JsonReader& reader);

    bool Has(std::string_view key) const;
    // True when the key's wording changes with the device.
    bool VariesByDevice(std::string_view key) const;
    // nullptr when the table has no such key.
    const std::string* Find(std::string_view key, engine::InputDeviceKind device) const;
    std::vector<std::string> Keys() const;
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string touch;
        std::string keyboard; // empty: the touch wording
        std::string gamepad;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace Zelmar::UI
