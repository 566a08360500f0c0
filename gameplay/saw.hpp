#pragma once

#include "gameplay/projectile.hpp"

#include "engine/math/vector3.hpp"

namespace engine {
class Collider;
}

// The Krompa's saw: hops from the release point onto the nearer end of its
// track, then runs the track back and forth maxNumOfMove times at constant
// speed, turning round at each end, and finally goes with its Krompa.
class Saw final : public Projectile {
public:
    // The hop's height (distance / jumpForce) and time (distance /
    // jumpDuration) are kept within these bounds.
    static constexpr float MIN_HOP_HEIGHT = 4.0f;
    static constexpr float MAX_HOP_HEIGHT = 8.0f;
    static constexpr float MIN_HOP_SECONDS = 1.0f;
    static constexpr float MAX_HOP_SECONDS = 1.5f;

    void SetInfo(Trap* firingTrap, TrapType projectileType) override;
    // Starts the flight from `position`: the track end strictly nearer to it
    // is the start (point2 on a tie).
    void Throw(engine::Vector3 position);

    engine::Vector3 point1; // track ends, world positions; the thrower sets their height
    engine::Vector3 point2;
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    float duration = 1.0f; // seconds per leg
    int numOfMove = 0;
    int maxNumOfMove = 3;
    float jumpForce = 1.0f;
    float jumpDuration = 1.0f;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void RunLeg(engine::Vector3 target);
    void Arrive();

    // The end the running leg goes to.
    engine::Vector3 legTarget;
};
