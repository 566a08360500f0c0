#pragma once

#include "gameplay/game_effect_type.hpp"
#include "gameplay/projectile.hpp"

namespace engine {
class Collider;
}

// The Gorlo's shot: flies straight along its forward direction, hurts the
// player it passes through without stopping, and bursts on "Ground".
class GorloProjectile final : public Projectile {
public:
    float speed = 6.0f; // units per second
    GameEffectType effectType = GameEffectType::None; // impact effect

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
};
