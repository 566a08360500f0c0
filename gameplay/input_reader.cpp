#include "gameplay/input_reader.hpp"

#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/player_action.hpp"

#include "engine/input/input_action.hpp"
#include "engine/math/vector2.hpp"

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
    action_ = std::make_unique<PlayerAction>();
    PlayerAction::MoveActions move = action_->Move();
    move.Enable();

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
