#pragma once

#include "engine/behaviour.hpp"

// A simple built-in player (`--bot`): it steers the character through the
// same input devices a person uses, towards the nearest diamond — walking
// under a higher one and jumping, walking off the platform for a lower one.
// It knows nothing of hazards, so it also gets hit now and then. Its input
// can be recorded with --record and replayed with --input.
class BotPilot final : public engine::Behaviour {
protected:
    void Update() override;
    void OnDisable() override;

private:
    void Steer(int direction); // −1 left, 0 none, +1 right
    void ReleaseAll();
    int heldDirection_ = 0;
    bool jumpHeld_ = false;
    int dropDirection_ = 0;
    int framesSinceJump_ = 0;
};
