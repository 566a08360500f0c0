#pragma once

#include "gameplay/game_effect_type.hpp"

#include "engine/behaviour.hpp"
#include "engine/routine.hpp"

// Returns a pooled visual effect to its pool a fixed time after it shows.
class EffectDestroy final : public engine::Behaviour {
public:
    // The pool to return to; None keeps the effect until its user returns it.
    GameEffectType gameEffectType = GameEffectType::None;
    float duration = 1.0f; // seconds of game time

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Expire();

    engine::RoutineHandle expiry;
};
