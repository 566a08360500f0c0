/*
 * Offers the character's code one setter per animation state, so that it need not know the
 * animator's parameter names.
 */
#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

namespace engine {
class Animator;
}

// Drives the character's animation parameters.
class PlayerActionControl final : public engine::Behaviour {
public:
    void SetMove(bool run);
    void SetJump();
    void SetDie();
    void SetIdle();
    void SetWin();
    void SetFalling();

    engine::Ref<engine::Animator> animator;
};
