#include "gameplay/input_reader.hpp"

#include "gameplay/game_settings.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/player_action.hpp"

#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/math/vector2.hpp"
#include "engine/time.hpp"

namespace {

// The tutorial steps that wait for the first move and the first jump. Each
// ends on its action from any device, not only on the on-screen control.
constexpr int MOVE_TUTORIAL_STEP = 3;
constexpr int JUMP_TUTORIAL_STEP = 4;

} // namespace

InputReader::InputReader() = default;
// The actions die with the reader, and their callbacks with them.
InputReader::~InputReader() = default;

void InputReader::Start() {
    BuildActions();
}

void InputReader::Update() {
    const GameSettings& settings = GameSettings::Instance();
    if (settings.version() != settingsVersion_) {
        settingsVersion_ = settings.version();
        const std::string keys = settings.Key(GameSettings::KeyAction::Left) + "|" +
                                 settings.Key(GameSettings::KeyAction::Right) + "|" +
                                 settings.Key(GameSettings::KeyAction::Jump);
        if (keys != builtKeys_) {
            BuildActions();
        }
    }
    if (heldForPause_ != engine::Time::paused && action_) {
        heldForPause_ = engine::Time::paused;
        if (heldForPause_) {
            // Disabling cancels a held move, which stops the character.
            action_->Move().Disable();
            jump = false;
        } else {
            action_->Move().Enable();
        }
    }
}

void InputReader::BuildActions() {
    const GameSettings& settings = GameSettings::Instance();
    settingsVersion_ = settings.version();
    PlayerAction::Keys keys;
    keys.left = settings.Key(GameSettings::KeyAction::Left);
    keys.right = settings.Key(GameSettings::KeyAction::Right);
    keys.jump = settings.Key(GameSettings::KeyAction::Jump);
    builtKeys_ = keys.left + "|" + keys.right + "|" + keys.jump;
    // The old actions go with their callbacks; the new ones read what is
    // held when they are enabled.
    action_.reset();
    movement = engine::Vector3::zero();
    action_ = std::make_unique<PlayerAction>(PlayerAction::CreateAsset(keys));
    PlayerAction::MoveActions move = action_->Move();
    heldForPause_ = engine::Time::paused;
    if (!heldForPause_) {
        move.Enable();
    }

    auto onMovement = [this](const engine::InputAction::CallbackContext& context) {
        const engine::Vector2 value = context.ReadValue<engine::Vector2>();
        movement = engine::Vector3(value.x, 0.0f, 0.0f);
        if (movement.Magnitude() > 0.0f && MoveTutorialLink::Step() == MOVE_TUTORIAL_STEP) {
            MoveTutorialLink::EndStep();
        }
    };
    move.Movement().performed.Add(onMovement);
    move.Movement().canceled.Add(onMovement);
    move.Jump().started.Add([this](const engine::InputAction::CallbackContext& /*context*/) {
        if (!jump) {
            jump = true;
        }
        if (MoveTutorialLink::Step() == JUMP_TUTORIAL_STEP) {
            MoveTutorialLink::EndStep();
        }
    });
}
