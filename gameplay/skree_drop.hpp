#pragma once

#include "gameplay/game_effect_type.hpp"
#include "gameplay/projectile.hpp"

namespace engine {
class Collider;
}

// What the Skree bird (and the bird boss) drops: it falls along its forward
// direction (the drop point's rotation points it down), hurts the player on
// contact without stopping, and splats on "Ground".
class SkreeDrop final : public Projectile {
public:
    float speed = 7.0f; // units per second
    GameEffectType effectType = GameEffectType::None; // splat effect; None shows nothing

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
};
