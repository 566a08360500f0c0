#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector3.hpp"

// A warning mark's beat: the object swells to `scale` times its size and
// back once per `period` seconds while it is shown. Purely visual.
class Pulse final : public engine::Behaviour {
public:
    float scale = 1.2f;
    float period = 0.5f; // seconds per beat; at least 1/3 so nothing flashes faster than three times a second

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector3 restScale = engine::Vector3::one();
};
