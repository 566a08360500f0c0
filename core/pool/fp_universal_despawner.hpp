#pragma once

#include "core/pool/i_fast_pool_item.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

namespace engine {
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace Zelmar::Core::Runtime::Pool {

// Returns its own pooled copy to the pool targetPoolID after a delay, once
// its particles have died, or once its sound source has stopped playing.
// Driven by the Interface notification, so its pool should use
// PoolItemNotificationType::Interface; the first activation also starts it
// through Start.
class FPUniversalDespawner final : public engine::Behaviour, public IFastPoolItem {
public:
    // Authored on the template.
    int targetPoolID = 0;
    bool despawnDelayed = false;
    float delay = 0.0f; // game seconds
    bool despawnOnParticlesDead = false;
    bool resetParticleSystem = false;
    bool despawnOnAudioSourceStop = false;

    void OnFastInstantiate() override;
    void OnFastDestroy() override;

protected:
    void Start() override;
    engine::Component* CloneInto(engine::SceneObject& target) const override;

private:
    // Checks once a second whether the copy has finished playing.
    engine::Routine LifeCheck();
    engine::Routine DelayedReturn(float seconds);
    bool ParticlesDead() const;
    bool SoundEnded() const;

    bool needCheck = false;
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::AudioSource> audioSource;
};

} // namespace Zelmar::Core::Runtime::Pool
