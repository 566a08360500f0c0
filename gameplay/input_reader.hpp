#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"

#include <cstdint>
#include <memory>
#include <string>

class PlayerAction;

// Turns the character's input actions into a horizontal movement vector
// and a jump request for PlayerController.
class InputReader final : public engine::Behaviour {
public:
    InputReader();
    ~InputReader() override;

    // A jump was asked for and not yet consumed by the character's frame.
    bool Jump() const { return jump; }
    void SetJump(bool value) { jump = value; }
    // (x, 0, 0): only the horizontal part of the control is used.
    engine::Vector3 Movement() const { return movement; }
    void SetMovement(engine::Vector3 value) { movement = value; }

    // Created at start.
    PlayerAction* action() const { return action_.get(); }

    bool turnLeft = false;  // not used
    bool turnRight = false; // not used
    bool jump = false;
    engine::Vector3 movement;
    bool isJumping = false; // not used
    float xOld = 0.0f;      // not used

protected:
    void Start() override;
    // Follows the player's key settings, and holds the actions while the
    // game is paused so nothing pressed under the pause menu (a jump on
    // the key that presses a menu button) acts when play resumes.
    void Update() override;

private:
    void BuildActions();

    std::unique_ptr<PlayerAction> action_;
    std::string builtKeys_;
    uint32_t settingsVersion_ = 0;
    bool heldForPause_ = false;
};
