#pragma once

#include "engine/behaviour.hpp"
#include "engine/particles/particle.hpp"
#include "engine/particles/particle_settings.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// A particle emitter, simulated without a window: its particles are plain
// data updated in the Animate phase (after the tweens) for a renderer to
// draw. Play, Stop, Clear and IsAlive act on this system and, withChildren,
// on every particle system in the object's subtree, the way one effect made
// of several emitters is driven. A UI particle effect is an ordinary system
// on a UI object.
//
// States: stopped → Play → playing (emitting for `duration`, again and again
// when looping) → Stop, or the end of a non-looping cycle: no more emission;
// the particles already out live on, and the system counts as stopped once
// the last one has died. Deactivating the object stops and clears it; with
// playOnAwake it plays again each time the object becomes active.
class ParticleSystem final : public Behaviour {
public:
    static constexpr ComponentKind KIND = ComponentKind::ParticleSystem;
    using KindClass = ParticleSystem;
    ParticleSystem() { MarkKind(KIND); }
    explicit ParticleSystem(ParticleSettings settings);

    const ParticleSettings& settings() const { return settings_; }
    // Changes take effect from the next emission.
    ParticleSettings& mutableSettings() { return settings_; }

    // Starts a stopped system from the beginning of its cycle (keeping any
    // particles still out); resumes a paused one; does nothing to a playing
    // one. A disabled system, or one on an inactive object, cannot play.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle; emission goes on if playing.
    void Clear(bool withChildren = true);
    // Playing, or particles still alive (in the subtree when withChildren).
    // The flag has no default: IsAlive() without it is Object's "not
    // destroyed" test, which Ref relies on.
    bool IsAlive(bool withChildren) const;
    using Object::IsAlive;
    // Emits `count` particles at once (stopped or not), up to maxParticles.
    void Emit(int count);
    // Advances this system alone by `deltaTime` (the simulation does it each
    // frame; tests and tools may call it).
    void Simulate(float deltaTime);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void EmitOne();
    void EmitBursts(float from, float to);
    float Random01();
    template <class F> void ForEach(bool withChildren, F&& action);
    template <class F> bool AnyOf(bool withChildren, F&& test) const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    uint32_t random_ = 0;
};

} // namespace engine
