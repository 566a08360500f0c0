#pragma once

#include "gameplay/game_effect_type.hpp"

#include "engine/behaviour.hpp"

namespace engine {
class Collider;
}

// One shot of the Gorlo boss's fan: flies straight, hurts the player it
// passes through, and goes back to its pool on "Ground". Once the level is
// over it hurts no one.
class GorloBossProjectile final : public engine::Behaviour {
public:
    float speed = 6.0f; // units per second
    GameEffectType effectType = GameEffectType::None; // not used

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
