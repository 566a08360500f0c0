/*
 * Passes play, stop and clear on to the ParticleSystem of the same object. The system is looked up
 * on each call, not cached, and without one the calls do nothing.
 */
#include "engine/ui/ui_particle_effect.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"

namespace engine {

ParticleSystem* UIParticleEffect::particleSystem() const {
    return GetComponent<ParticleSystem>();
}

void UIParticleEffect::Awake() {
    // A system already on the object is kept with its own settings, its play-on-awake choice
    // included.
    if (!particleSystem()) {
        // The effect plays when asked (a firework on a win), not on its own.
        ParticleSettings settings;
        settings.playOnAwake = false;
        gameObject().AddComponent<ParticleSystem>(settings);
    }
}

void UIParticleEffect::Play() {
    if (ParticleSystem* ps = particleSystem()) {
        ps->Play(true);
    }
}

void UIParticleEffect::Stop() {
    if (ParticleSystem* ps = particleSystem()) {
        ps->Stop(true);
    }
}

void UIParticleEffect::Clear() {
    if (ParticleSystem* ps = particleSystem()) {
        ps->Clear(true);
    }
}

bool UIParticleEffect::isPlaying() const {
    ParticleSystem* ps = particleSystem();
    return ps && ps->isPlaying();
}

Component* UIParticleEffect::CloneInto(SceneObject& target) const {
    // The enabled flag is the one thing copied here, as the effect has no fields of its own.
    auto& e = target.AddComponent<UIParticleEffect>();
    e.SetEnabled(enabled());
    return &e;
}

} // namespace engine
