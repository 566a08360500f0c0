#pragma once

#include "engine/input/input_action.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputActionAsset;

// A named group of actions, enabled and disabled together.
class InputActionMap final {
public:
    explicit InputActionMap(std::string name) : name_(std::move(name)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputActionAsset* asset() const { return asset_; }

    // A second action of the same name is refused (with a warning) and the
    // first is returned.
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button,
                           std::string expectedControlType = {});
    // By name, ignoring case; nullptr when absent.
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    void Enable();
    void Disable();
    // True when any of its actions is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;
    std::string name_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

} // namespace engine
