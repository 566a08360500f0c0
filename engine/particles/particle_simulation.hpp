#pragma once

#include "engine/subsystem.hpp"

#include <vector>

namespace engine {

class ParticleSystem;

// Steps every enabled particle system on an active object in the Animate
// phase, after the tweens, so emitters follow transforms moved this frame.
class ParticleSimulation final : public Subsystem {
public:
    static ParticleSimulation& Instance();

    void Animate(float deltaTime, float unscaledDeltaTime) override;
    void Clear() override;

    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);
    int SystemCount() const;

private:
    ParticleSimulation() = default;
    std::vector<ParticleSystem*> systems_; // null where one left during a pass
    bool hasHoles_ = false;
    int depth_ = 0;
};

} // namespace engine
