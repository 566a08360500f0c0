/*
 * Turns the character's state changes into animator parameters. Running is a bool that holds until
 * the next SetMove, while the other states are triggers, set once per call. Each method fetches
 * the animator anew and does nothing when there is none, so callers need no check.
 */
#include "gameplay/player_action_control.hpp"

#include "gameplay/animation_parameter.hpp"

#include "engine/animation/animator.hpp"

void PlayerActionControl::SetMove(bool run) {
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(AnimationParameter::Run, run);
    }
}

void PlayerActionControl::SetJump() {
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(AnimationParameter::Jump);
    }
}

void PlayerActionControl::SetDie() {
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(AnimationParameter::Die);
    }
}

void PlayerActionControl::SetIdle() {
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(AnimationParameter::Idle);
    }
}

void PlayerActionControl::SetWin() {
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(AnimationParameter::Win);
    }
}

void PlayerActionControl::SetFalling() {
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(AnimationParameter::Falling);
    }
}
