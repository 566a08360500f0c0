#pragma once

#include "ui/anim.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

namespace Zelmar::UI {

class AnimData;

// The authored file form of animations and presets:
//
//   { "presetCategory": "Slide", "presetName": "FromLeft",
//     "data": { "animationType": "In",
//               "move":   { "enabled": true, "moveDirection": "Left", "ease": "OutBack", "duration": 0.4 },
//               "rotate": { ... }, "scale": { ... }, "fade": { ... } } }
//
// Every field is optional and keeps the record's default when absent (only
// "data" itself is required). Values follow the engine JSON reader's rules.
// Enumerations are written by name or by their number; curves as
// { "interpolation": "Cubic" | "Linear", "keys": [ { "time", "value", "inTangent", "outTangent" } ] }.
// A field of the wrong kind or an unknown name is reported and keeps its
// default, so one mistake costs one field.
class AnimJson final {
public:
    // Fills `anim` from `data`, found at the JSON pointer `where`; each
    // fault goes to `reader`.
    static void ReadAnim(const nlohmann::json& data, const std::string& where, Anim& anim,
                         engine::JsonReader& reader);
    // Fills a preset; false when the root is not an object.
    static bool ReadAnimData(const nlohmann::json& root, AnimData& out, engine::JsonReader& reader);

    static nlohmann::json WriteAnim(const Anim& anim);
    static nlohmann::json WriteAnimData(const AnimData& preset);
};

} // namespace Zelmar::UI
