/*
 * Builds the character's input asset in code and keeps plain pointers to its map and four actions,
 * so that they are reached without a lookup by name. The default constructor builds an asset and
 * passes it to the wrapping constructor, which finds the map first and then the actions through
 * Require. After construction none of these pointers is null, and the accessors of MoveActions
 * rely on that. Mask, devices and lookups are forwarded to the asset.
 */
#include "gameplay/player_action.hpp"

#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/log.hpp"

#include <string>

namespace {

// Used to build the map and to find it again, so both sides must keep sharing this one constant.
constexpr const char* MAP_NAME = "Move";

} // namespace

std::unique_ptr<engine::InputActionAsset> PlayerAction::CreateAsset(const Keys& keys) {
    auto asset = std::make_unique<engine::InputActionAsset>("PlayerAction");
    engine::InputActionMap& map = asset->AddActionMap(MAP_NAME);
    // The authored bindings first (keyboard a/d/space, gamepad d-pad); the
    // arrow keys, the left stick and the south button are the desktop's extras.
    map.AddAction("TurnLeft", engine::InputActionType::Button)
        .AddBinding(keys.left)
        .AddBinding("<Keyboard>/leftArrow")
        .AddBinding("<Gamepad>/dpad/left")
        .AddBinding("<Gamepad>/leftStick/left");
    map.AddAction("TurnRight", engine::InputActionType::Button)
        .AddBinding(keys.right)
        .AddBinding("<Keyboard>/rightArrow")
        .AddBinding("<Gamepad>/dpad/right")
        .AddBinding("<Gamepad>/leftStick/right");
    map.AddAction("Jump", engine::InputActionType::Button)
        .AddBinding(keys.jump)
        .AddBinding("<Keyboard>/upArrow")
        .AddBinding("<Gamepad>/buttonSouth");
    // Reads the same left and right keys as the two turn buttons, so a key chosen by the player
    // changes the buttons and this value together.
    engine::InputAction& movement = map.AddAction("Movement", engine::InputActionType::Value, "Vector2");
    movement.SetInitialStateCheck(true);
    movement.AddCompositeBinding("2DVector", "2D Vector")
        .With("up", "")
        .With("down", "")
        .With("left", keys.left)
        .With("right", keys.right);
    movement.AddBinding("<Gamepad>/dpad");
    movement.AddCompositeBinding("2DVector", "Arrows")
        .With("up", "")
        .With("down", "")
        .With("left", "<Keyboard>/leftArrow")
        .With("right", "<Keyboard>/rightArrow");
    movement.AddBinding("<Gamepad>/leftStick");
    return asset;
}

std::unique_ptr<engine::InputActionAsset> PlayerAction::CreateAsset() {
    // A default Keys holds a, d and space.
    return CreateAsset(Keys());
}

PlayerAction::PlayerAction() : PlayerAction(CreateAsset()) {}

// Takes over ownership of the asset. The map and action pointers lead into it, so asset_ must not
// be replaced later without finding them all again.
PlayerAction::PlayerAction(std::unique_ptr<engine::InputActionAsset> asset) : asset_(std::move(asset)) {
    if (!asset_) {
        engine::Log::Error("PlayerAction: no input action asset; an empty one stands in");
        asset_ = std::make_unique<engine::InputActionAsset>("PlayerAction");
    }
    // The map has to be settled before the first Require, which searches it through map_.
    map_ = asset_->FindActionMap(MAP_NAME);
    if (map_ == nullptr) {
        engine::Log::Error("PlayerAction: the input actions have no map '" + std::string(MAP_NAME) + "'");
        map_ = &asset_->AddActionMap(MAP_NAME);
    }
    turnLeft_ = Require("TurnLeft");
    turnRight_ = Require("TurnRight");
    jump_ = Require("Jump");
    movement_ = Require("Movement");
}

PlayerAction::~PlayerAction() = default;

// Returns the named action of the map, or logs an error and adds one under that name without
// bindings. The result is never null.
engine::InputAction* PlayerAction::Require(std::string_view name) {
    if (engine::InputAction* action = map_->FindAction(name)) {
        return action;
    }
    engine::Log::Error("PlayerAction: the map '" + std::string(MAP_NAME) + "' has no action '" + std::string(name) +
                       "'");
    return &map_->AddAction(std::string(name));
}

void PlayerAction::MoveActions::Enable() const {
    // Switches the one map, while PlayerAction::Enable goes through the whole asset.
    wrapper_->map_->Enable();
}

void PlayerAction::MoveActions::Disable() const {
    wrapper_->map_->Disable();
}

bool PlayerAction::MoveActions::enabled() const {
    return wrapper_->map_->enabled();
}

void PlayerAction::Enable() {
    asset_->Enable();
}

void PlayerAction::Disable() {
    asset_->Disable();
}

const std::optional<std::string>& PlayerAction::bindingMask() const {
    return asset_->bindingMask();
}

void PlayerAction::SetBindingMask(std::optional<std::string> mask) {
    asset_->SetBindingMask(std::move(mask));
}

const std::optional<std::vector<std::string>>& PlayerAction::devices() const {
    return asset_->devices();
}

void PlayerAction::SetDevices(std::optional<std::vector<std::string>> devices) {
    asset_->SetDevices(std::move(devices));
}

engine::InputAction* PlayerAction::FindAction(std::string_view nameOrPath) const {
    return asset_->FindAction(nameOrPath);
}

bool PlayerAction::Contains(const engine::InputAction& action) const {
    return asset_->Contains(action);
}
