#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputAction;
class InputActionAsset;
class InputActionMap;
} // namespace engine

// The character's input actions: one asset with one map, "Move", holding
// "TurnLeft", "TurnRight", "Jump" (buttons) and "Movement" (a 2D value):
// the keys a and d, space, and a gamepad's directional pad.
class PlayerAction final {
public:
    // The "Move" map and its actions.
    class MoveActions final {
    public:
        explicit MoveActions(PlayerAction& wrapper) : wrapper_(&wrapper) {}
        engine::InputAction& TurnLeft() const { return *wrapper_->turnLeft_; }
        engine::InputAction& TurnRight() const { return *wrapper_->turnRight_; }
        engine::InputAction& Jump() const { return *wrapper_->jump_; }
        engine::InputAction& Movement() const { return *wrapper_->movement_; }
        engine::InputActionMap& Get() const { return *wrapper_->map_; }
        void Enable() const;
        void Disable() const;
        bool enabled() const;

    private:
        PlayerAction* wrapper_;
    };

    // Builds the authored asset.
    PlayerAction();
    // Wraps a given asset. Its "Move" map and the four actions must exist;
    // each missing one is an error, and the wrapper then stands in an empty
    // action for it so that the game still runs without that input.
    explicit PlayerAction(std::unique_ptr<engine::InputActionAsset> asset);
    ~PlayerAction();
    PlayerAction(const PlayerAction&) = delete;
    PlayerAction& operator=(const PlayerAction&) = delete;

    // The keyboard keys the player may choose for moving and jumping.
    struct Keys {
        std::string left = "<Keyboard>/a";
        std::string right = "<Keyboard>/d";
        std::string jump = "<Keyboard>/space";
    };

    // The asset as the code builds it, with the given keys in place of the
    // authored a, d and space.
    static std::unique_ptr<engine::InputActionAsset> CreateAsset(const Keys& keys);
    static std::unique_ptr<engine::InputActionAsset> CreateAsset();

    MoveActions Move() { return MoveActions(*this); }
    engine::InputActionAsset& asset() const { return *asset_; }

    void Enable();
    void Disable();

    const std::optional<std::string>& bindingMask() const;
    void SetBindingMask(std::optional<std::string> mask);
    const std::optional<std::vector<std::string>>& devices() const;
    void SetDevices(std::optional<std::vector<std::string>> devices);
    // "Action" or "Map/Action"; nullptr when absent.
    engine::InputAction* FindAction(std::string_view nameOrPath) const;
    bool Contains(const engine::InputAction& action) const;

private:
    engine::InputAction* Require(std::string_view name);

    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* map_ = nullptr;
    engine::InputAction* turnLeft_ = nullptr;
    engine::InputAction* turnRight_ = nullptr;
    engine::InputAction* jump_ = nullptr;
    engine::InputAction* movement_ = nullptr;
};
