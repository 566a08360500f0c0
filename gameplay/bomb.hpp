#pragma once

#include "gameplay/projectile.hpp"

#include "engine/physics/ray.hpp"
#include "engine/physics/raycast_hit.hpp"

#include <array>

namespace engine {
class Collider;
}

// The Gorlina's bomb (also thrown by the Gorlina boss): flies straight and
// mirrors off the walls; after maxNumOfBouncing bounces it explodes and
// takes its Gorlina with it. It hurts a player standing in it, and does not
// stop for one.
class Bomb final : public Projectile {
public:
    // How far ahead the bounce check looks for a wall.
    static constexpr float BOUNCE_LOOKAHEAD = 1.25f;
    static constexpr int MAX_HITS = 10;

    void SetInfo(Trap* firingTrap, TrapType projectileType) override;

    float speed = 5.0f;
    int maxNumOfBouncing = 3;
    int wallBoucing = 0; // layer mask of the walls it bounces off
    engine::Ray ray;
    int numOfBouncing = 0;
    std::array<engine::RaycastHit, MAX_HITS> hits{};

protected:
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void BounceCheck();
    void Explode();
};
