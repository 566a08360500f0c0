/*
 * Emits and moves the particles of one effect, and passes play, stop, pause and clear on to the
 * systems below it in the hierarchy. Enabling registers the system with ParticleSimulation, which
 * then calls Simulate with the frame's time. Simulate first ages and moves the particles already
 * out, then runs the emission clock, which feeds Emit and EmitBursts, both ending in EmitOne. The
 * flags playing_, emitting_ and paused_ steer this, and random draws come from a single stream per
 * system.
 */
#include "engine/particles/particle_system.hpp"

#include "engine/particles/particle_simulation.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float GRAVITY = 9.81f;
// How many emission cycles one frame may run through (a tiny looping cycle
// under a long frame).
constexpr int MAX_CYCLES_PER_STEP = 16;
// Floor for the cycle length, so that a zero or negative duration still moves the clock forward.
constexpr float MIN_CYCLE = 0.0001f;

// Depth first, a parent before its children; the starting object itself is not visited. A
// destroyed child is skipped with its whole subtree, but inactive ones are visited, so the action
// must cope with them.
template <class F> void VisitDescendants(const Transform& t, F& action) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (!child || !child->gameObject().IsAlive()) {
            continue;
        }
        for (const auto& c : child->gameObject().components()) {
            if (c->IsAlive()) {
                if (auto* ps = ComponentCast<ParticleSystem>(c.get())) {
                    action(*ps);
                }
            }
        }
        VisitDescendants(*child, action);
    }
}

} // namespace

// The default constructor reserves nothing; such a system gets its room in PlaySelf.
ParticleSystem::ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {
    MarkKind(KIND);
    // Room for every particle now, while the effect is built (pooled copies
    // are built before a level), not at its first play mid-level.
    particles_.reserve(static_cast<size_t>(std::max(0, settings_.maxParticles)));
}

template <class F> void ParticleSystem::ForEach(bool withChildren, F&& action) {
    action(*this);
    if (withChildren) {
        VisitDescendants(transform(), action);
    }
}

template <class F> bool ParticleSystem::AnyOf(bool withChildren, F&& test) const {
    if (test(*this)) {
        return true;
    }
    if (!withChildren) {
        return false;
    }
    bool found = false;
    // Once one system matches, the test is no longer run, though the walk still goes through the
    // rest of the subtree.
    auto visit = [&found, &test](const ParticleSystem& ps) { found = found || test(ps); };
    VisitDescendants(transform(), visit);
    return found;
}

// A 32-bit xorshift generator, seeded on first use; a state of 0 means not yet seeded. Changing
// randomSeed after the first draw therefore has no effect.
float ParticleSystem::Random01() {
    if (random_ == 0) {
        random_ = settings_.randomSeed != 0
                      ? settings_.randomSeed
                      : 0x9E3779B9u ^ (static_cast<uint32_t>(GetInstanceID()) * 0x85EBCA6Bu);
        // Zero must not be the state: the shifts would yield zero forever.
        if (random_ == 0) {
            random_ = 1;
        }
    }
    uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) {
        return;
    }
    // Tested before playing_, because a paused system normally still has playing_ set. Resuming
    // keeps the clock, delay and fraction as they were. If only leftover particles of a stopped
    // system were paused, this sets them moving without starting emission.
    if (paused_) {
        paused_ = false;
        return;
    }
    // Also true after a non-looping cycle has ended while its particles are still out, so Play
    // does nothing until the last one dies or Stop is called.
    if (playing_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    // Drawn once per start, so later loops of the cycle do not wait again.
    delayLeft_ = std::max(0.0f, settings_.startDelay.At(Random01()));
    const auto capacity = static_cast<size_t>(std::max(0, settings_.maxParticles));
    // maxParticles may have been raised through mutableSettings since the last reservation.
    if (particles_.capacity() < capacity) {
        particles_.reserve(capacity);
    }
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    // Dropping the pause lets the particles left behind age and die, since Simulate returns early
    // while paused.
    paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        particles_.clear();
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // An idle, empty system is left unpaused; otherwise the next Play would only clear the
        // flag and not start it.
        if (ps.playing_ || !ps.particles_.empty()) {
            ps.paused_ = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // The object's own liveness comes first: a destroyed system reports false even if its particle
    // list is not empty.
    if (!Object::IsAlive()) {
        return false;
    }
    return AnyOf(withChildren,
                 [](const ParticleSystem& ps) { return ps.playing_ || !ps.particles_.empty(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

// Builds one particle from the shape and start ranges. The order of the random draws is part of a
// seeded effect's look: adding, removing or reordering one changes everything that follows. At the
// cap it returns before drawing.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) {
        return;
    }
    Vector3 localPos;
    Vector3 dir;
    const float radius = std::max(0.0f, settings_.shapeRadius);
    if (settings_.shape == ParticleShape::Sphere) {
        // A uniform z and a uniform angle around the axis spread directions evenly over the
        // sphere, without crowding at the poles.
        const float z = 2.0f * Random01() - 1.0f;
        const float phi = 2.0f * PI * Random01();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(phi), r * std::sin(phi), z};
        // The cube root evens out the density by volume: a draw of 0.125 lands at half the radius,
        // which encloses an eighth of the sphere.
        localPos = dir * (radius * std::cbrt(Random01()));
    } else {
        // The square root evens out the density by area: a draw of 0.25 gives half the radius,
        // which encloses a quarter of the disc.
        const float spread = std::sqrt(Random01());
        const float theta = 2.0f * PI * Random01();
        localPos = {radius * spread * std::cos(theta), radius * spread * std::sin(theta), 0.0f};
        // Particles from the rim lean out the full cone angle, those from
        // the centre go straight ahead.
        const float tilt = std::clamp(settings_.shapeAngle, 0.0f, 90.0f) * (PI / 180.0f) * spread;
        // Unit length by construction, so startSpeed alone sets the speed. With a shapeAngle of 25
        // and a spread of 0.5 the tilt is 12.5 degrees.
        dir = {std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt)};
    }
    Particle p;
    const float speed = settings_.startSpeed.At(Random01());
    // World particles go through the transform once, here, so later movement of the emitter leaves
    // them behind. Local ones stay relative to it.
    if (settings_.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(localPos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = localPos;
        p.velocity = dir * speed;
    }
    p.startLifetime = std::max(0.0f, settings_.startLifetime.At(Random01()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = settings_.startSize.At(Random01());
    p.size = p.startSize;
    p.startColor = Color::Lerp(settings_.startColorMin, settings_.startColorMax, Random01());
    p.color = p.startColor;
    // A particle without lifetime is dropped, but its draws are already spent.
    if (p.startLifetime > 0.0f) {
        particles_.push_back(p);
    }
}

// Fires the bursts that fall in the half-open span [from, to), so one on the border between two
// steps goes off once. A burst with time 1, cycles 3 and interval 0.5 fires at 1, 1.5 and 2;
// repeats beyond the end of the system's cycle are not reached.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : settings_.bursts) {
        const int cycles = std::max(1, b.cycles);
        for (int c = 0; c < cycles; ++c) {
            const float at = b.time + static_cast<float>(c) * std::max(0.0f, b.interval);
            if (at >= from && at < to) {
                Emit(b.count);
            }
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (paused_ || !(deltaTime > 0.0f) || !std::isfinite(deltaTime)) {
        return;
    }
    Vector3 gravity{0.0f, -GRAVITY * settings_.gravityModifier, 0.0f};
    // Most systems are idle most frames: their world rotation is only worked
    // out when there are particles to pull.
    if (settings_.simulationSpace == ParticleSimulationSpace::Local && !particles_.empty()) {
        // Local particles keep their velocity in the emitter's axes, so the world-down pull is
        // turned into those axes, anew in each step because the emitter may have rotated.
        gravity = transform().InverseTransformDirection(gravity);
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime <= 0.0f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle gets its own update.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity is updated before position, so the move already includes this step's gravity.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        const float age = p.normalizedAge();
        // Computed from the start value each time, so nothing accumulates. With an end multiplier
        // of 0.5, a particle halfway through its life has 0.75 of its start size.
        p.size = p.startSize * (1.0f + (settings_.endSizeMultiplier - 1.0f) * age);
        p.color.a = p.startColor.a * (1.0f + (settings_.endAlphaMultiplier - 1.0f) * age);
        ++i;
    }
    // Emission follows the movement above, so new particles stay at their starting point until the
    // next step.
    if (playing_ && emitting_) {
        float step = deltaTime;
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= step;
            // Time left over after the delay goes to emission: a delay of 0.25 in a step of 0.5
            // leaves 0.25 to emit in.
            step = delayLeft_ > 0.0f ? 0.0f : -delayLeft_;
            delayLeft_ = std::max(0.0f, delayLeft_);
        }
        const float cycle = std::max(settings_.duration, MIN_CYCLE);
        // Splits the step at cycle ends, so that a long frame runs through several cycles. Time
        // remaining when the guard runs out is discarded.
        for (int guard = 0; step > 0.0f && emitting_ && guard < MAX_CYCLES_PER_STEP; ++guard) {
            const float advance = std::min(step, cycle - time_);
            const float from = time_;
            time_ += advance;
            step -= advance;
            emitAccumulator_ += std::max(0.0f, settings_.rateOverTime) * advance;
            const int count = static_cast<int>(std::floor(emitAccumulator_));
            // The fraction carries over, so low rates work at high frame rates: 10 per second in
            // steps of 0.04 adds 0.4 each time, and the third step reaches 1.2, emits one and
            // keeps 0.2.
            emitAccumulator_ -= static_cast<float>(count);
            Emit(count);
            const bool cycleEnds = time_ >= cycle;
            // The cycle's last instant belongs to it: a burst at `duration` fires.
            EmitBursts(from, cycleEnds ? std::nextafter(cycle, cycle + 1.0f) : time_);
            if (cycleEnds) {
                if (settings_.looping) {
                    // Restarting at exactly zero makes the next span begin there, so bursts at
                    // time 0 fire again.
                    time_ = 0.0f;
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    // With emission over, the system stops counting as playing only when its last particle is
    // gone.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

void ParticleSystem::OnEnable() {
    ParticleSimulation::Instance().Register(*this);
    // PlaySelf rather than Play: each system in the subtree decides by its own playOnAwake.
    if (settings_.playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    ParticleSimulation::Instance().Unregister(*this);
    // Clearing keeps the vector's capacity, so enabling the system again need not allocate.
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
}

Component* ParticleSystem::CloneInto(SceneObject& target) const {
    // Only the settings are handed on; particles, clock and random state are not. With a seed of 0
    // the copy derives its own stream from its own instance id.
    return &target.AddComponent<ParticleSystem>(settings_);
}

} // namespace engine
