#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// One live particle, as a renderer draws it. Position and velocity are in
// the system's simulation space (local to its transform, or world).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color = Color::white();
    Color startColor = Color::white();
    float size = 1.0f;
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;

    float age() const { return startLifetime - remainingLifetime; }
    // 0 when emitted, 1 when it dies.
    float normalizedAge() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

} // namespace engine
