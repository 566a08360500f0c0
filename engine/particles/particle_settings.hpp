#pragma once

#include "engine/math/color.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// A value drawn uniformly between min and max for each particle; equal ends
// give a constant.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleRange() = default;
    // Implicit, so an authored constant reads naturally: .startSize = 0.5f
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    constexpr float At(float u) const { return min + (max - min) * u; }
};

// A burst emits `count` particles at `time` seconds into each cycle of the
// system, `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape {
    Cone,   // from a disc of `shapeRadius`, within `shapeAngle` degrees of the forward axis
    Sphere, // from inside a sphere of `shapeRadius`, in every direction
};
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// The authored values of a particle system (an effect template sets them).
struct ParticleSettings {
    float duration = 5.0f; // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true; // plays each time the object becomes active
    ParticleRange startDelay = 0.0f;
    ParticleRange startLifetime = 5.0f;
    ParticleRange startSpeed = 5.0f;
    ParticleRange startSize = 1.0f;
    Color startColorMin = Color::white();
    Color startColorMax = Color::white(); // each particle takes a colour between the two
    float gravityModifier = 0.0f;         // times 9.81 units/s² downward (world -y)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    float rateOverTime = 10.0f; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    // Over each particle's life its size and alpha move linearly from the
    // start values to these multiples of them.
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;
    // Seed of the system's own random stream; 0 picks one from the instance.
    uint32_t randomSeed = 0;
};

} // namespace engine
