/*
 * Returns the pooled copy it sits on to its pool after a delay, when its sound stops or when its
 * particles are dead. Start finds the watched components and starts the timers, OnFastInstantiate
 * starts them for a take, and OnFastDestroy stops them. Both the delay and the polling LifeCheck
 * end in DelayedReturn, which hands the copy back.
 */
#include "core/pool/fp_universal_despawner.hpp"

#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"

namespace Zelmar::Core::Runtime::Pool {

void FPUniversalDespawner::Start() {
    if (despawnDelayed) {
        StartRoutine(DelayedReturn(delay));
    }
    if (despawnOnAudioSourceStop) {
        audioSource = GetComponentInChildren<engine::AudioSource>(true);
        needCheck = true;
    }
    if (despawnOnParticlesDead) {
        particles = GetComponentInChildren<engine::ParticleSystem>(true);
        needCheck = true;
    }
    if (needCheck) {
        StartRoutine(LifeCheck());
    }
}

// Relies on needCheck and the component references that Start has set; they are not looked up
// again here.
void FPUniversalDespawner::OnFastInstantiate() {
    if (despawnDelayed) {
        StartRoutine(DelayedReturn(delay));
    }
    if (needCheck) {
        StartRoutine(LifeCheck());
    }
    if (despawnOnParticlesDead && particles && resetParticleSystem) {
        particles->Play(true);
    }
}

void FPUniversalDespawner::OnFastDestroy() {
    StopAllRoutines();
    if (despawnOnParticlesDead && particles && resetParticleSystem) {
        particles->Clear(true);
    }
}

// A missing particle system does not count as dead, so it cannot trigger a return.
bool FPUniversalDespawner::ParticlesDead() const {
    engine::ParticleSystem* system = particles.Get();
    return despawnOnParticlesDead && system && !system->IsAlive(true);
}

bool FPUniversalDespawner::SoundEnded() const {
    const engine::AudioSource* source = audioSource.Get();
    return despawnOnAudioSourceStop && source && !source->isPlaying();
}

// Polls once a second, and either condition is enough. A sound that ends 2.5 seconds in is noticed
// at the check at about 3 seconds.
engine::Routine FPUniversalDespawner::LifeCheck() {
    while (true) {
        if (SoundEnded() || ParticlesDead()) {
            StartRoutine(DelayedReturn(0.0f));
            co_return;
        }
        co_await engine::Wait::Seconds(1.0f);
    }
}

engine::Routine FPUniversalDespawner::DelayedReturn(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    // Cancels the timers still pending, as a copy may be returned only once per take. With a delay
    // of 5 seconds and a sound ending after 2, the longer timer must not fire later.
    StopAllRoutines();
    if (FastPoolManager::Instance()) {
        if (FastPool* pool = FastPoolManager::GetPool(targetPoolID, &gameObject(), false)) {
            pool->FastDestroy(&gameObject());
        }
    } else {
        engine::Log::Error(
            "FastPoolManager is not present in the scene or being disabled! AutoDespawn will not working on "
            "GameObject " +
            gameObject().name);
    }
}

// Copies the settings only. The component references and needCheck are left out, because Start on
// the new component finds its own.
engine::Component* FPUniversalDespawner::CloneInto(engine::SceneObject& target) const {
    FPUniversalDespawner& copy = target.AddComponent<FPUniversalDespawner>();
    copy.targetPoolID = targetPoolID;
    copy.despawnDelayed = despawnDelayed;
    copy.delay = delay;
    copy.despawnOnParticlesDead = despawnOnParticlesDead;
    copy.resetParticleSystem = resetParticleSystem;
    copy.despawnOnAudioSourceStop = despawnOnAudioSourceStop;
    return &copy;
}

} // namespace Zelmar::Core::Runtime::Pool
