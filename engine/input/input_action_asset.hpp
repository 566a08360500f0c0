#pragma once

#include "engine/input/input_action_map.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of action maps, built in code or read from JSON:
//
//   {
//     "name": "PlayerAction",
//     "maps": [{
//       "name": "Move",
//       "actions": [
//         {"name": "Jump", "type": "Button"},
//         {"name": "Movement", "type": "Value", "expectedControlType": "Vector2",
//          "initialStateCheck": true}
//       ],
//       "bindings": [
//         {"path": "<Keyboard>/space", "action": "Jump"},
//         {"name": "2D Vector", "path": "2DVector", "action": "Movement", "isComposite": true},
//         {"name": "left", "path": "<Keyboard>/a", "action": "Movement", "isPartOfComposite": true},
//         {"name": "right", "path": "<Keyboard>/d", "action": "Movement", "isPartOfComposite": true},
//         {"path": "<Gamepad>/dpad", "action": "Movement"}
//       ]
//     }]
//   }
//
// "type" is "Button" (default), "Value" or "PassThrough". A binding may also
// carry "groups" (';'-separated), "interactions" and "processors" (the last
// two are not supported and are reported). The parts of a composite follow
// its head; their "action" may be left out. Unknown members are ignored.
class InputActionAsset final {
public:
    explicit InputActionAsset(std::string name = {}) : name_(std::move(name)) {}
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // nullptr (with an error line naming `sourceName`) when the text is not
    // an asset; bad entries are skipped (an unknown action type reads as
    // Button), each with a warning "<file>: <JSON pointer>: expected <what>,
    // got <value>".
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json,
                                                      std::string_view sourceName = "input actions");
    // Reads a file under the data directory (Resources::ReadText).
    static std::unique_ptr<InputActionAsset> Load(std::string_view relativePath);

    const std::string& name() const { return name_; }

    // A second map of the same name is refused (with a warning) and the
    // first is returned.
    InputActionMap& AddActionMap(std::string name);
    // By name, ignoring case; nullptr when absent.
    InputActionMap* FindActionMap(std::string_view name) const;
    // "Action" (first match in any map) or "Map/Action"; nullptr when absent.
    InputAction* FindAction(std::string_view nameOrPath) const;
    bool Contains(const InputAction& action) const;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }

    void Enable();
    void Disable();

    // Only bindings in this group take part (none: every binding).
    const std::optional<std::string>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<std::string> mask);
    // Only bindings to these devices ("Keyboard", "Gamepad", "Pointer") take
    // part (none: every device).
    const std::optional<std::vector<std::string>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<std::string>> devices);

private:
    void RebindAll();

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::optional<std::string> bindingMask_;
    std::optional<std::vector<std::string>> devices_;
};

} // namespace engine
