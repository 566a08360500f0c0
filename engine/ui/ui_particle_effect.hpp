#pragma once

#include "engine/behaviour.hpp"

namespace engine {

class ParticleSystem;

// A particle effect shown on the UI (fireworks, sparkles, a click burst):
// it drives the ParticleSystem on its object (added at wake when missing,
// with its default settings, not playing on its own) and the systems under it. The renderer draws
// those particles in the element's canvas space.
class UIParticleEffect final : public Behaviour {
public:
    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const;
    ParticleSystem* particleSystem() const;

protected:
    void Awake() override;
    Component* CloneInto(SceneObject& target) const override;
};

} // namespace engine
