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

    // A drop of the bird boss (one without a trap) falls through the
    // platforms that are not under the character, so its sweep threatens
    // the whole room and not only the top row; a Skree bird's drop splats
    // on the first platform it meets.
    void SetInfo(Trap* firingTrap, TrapType projectileType) override;

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    bool fallsThroughPlatforms_ = false;
};
