#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

// The glow behind rewards: turns endlessly and pulses between its size and
// 1.3 times it while active.
class SunShineAnimation final : public engine::Behaviour {
public:
    static constexpr float PULSE_SCALE = 1.3f;
    static constexpr float TURN_DEGREES = 90.0f;

    // Seconds per quarter turn and per pulse.
    float durationRotate = 2.0f;
    float durationScale = 1.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Quaternion restRotation = engine::Quaternion::identity();
    engine::Vector3 restScale = engine::Vector3::one();
};
