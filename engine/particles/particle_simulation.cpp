/*
 * Keeps the list of enabled particle systems and steps them once per Animate pass. Systems add
 * themselves in OnEnable and remove themselves in OnDisable, and the list holds plain pointers
 * that it does not own. A removal during a pass only blanks the entry, so indices stay valid, and
 * the outermost pass compacts the list when it finishes.
 */
#include "engine/particles/particle_simulation.hpp"

#include "engine/animation/motion_subsystems.hpp"
#include "engine/particles/particle_system.hpp"

#include <algorithm>

namespace engine {

ParticleSimulation& ParticleSimulation::Instance() {
    static ParticleSimulation simulation;
    MotionSubsystems::EnsureRegistered();
    return simulation;
}

void ParticleSimulation::Animate(float deltaTime, float unscaledDeltaTime) {
    ++depth_;
    // The count is fixed up front, so a system registered during the pass is appended beyond it
    // and first stepped in the next pass. Indexing rather than iterators survives the reallocation
    // such an append may cause.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* ps = systems_[i];
        if (!ps) {
            continue;
        }
        ps->Simulate(ps->settings().useUnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    --depth_;
    // Only the outermost pass may compact; doing it in a nested one would shift entries under the
    // loop still running outside.
    if (depth_ == 0 && hasHoles_) {
        systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
        hasHoles_ = false;
    }
}

void ParticleSimulation::Clear() {
    systems_.clear();
    hasHoles_ = false;
}

namespace {
constexpr size_t MIN_CAPACITY = 512;
} // namespace

void ParticleSimulation::Register(ParticleSystem& system) {
    // Registering twice is harmless: a second entry would step the system twice per frame.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) {
        // Room from the start for every system a busy level has going at
        // once: effects are enabled in mid-play, where a frame must not
        // allocate because a new high of them is reached.
        if (systems_.capacity() < MIN_CAPACITY) {
            systems_.reserve(MIN_CAPACITY);
        }
        systems_.push_back(&system);
    }
}

void ParticleSimulation::Unregister(ParticleSystem& system) {
    auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) {
        return;
    }
    // Erasing during a pass would move the next system into the current index and the loop would
    // skip it.
    if (depth_ > 0) {
        *it = nullptr;
        hasHoles_ = true;
    } else {
        systems_.erase(it);
    }
}

int ParticleSimulation::SystemCount() const {
    // Counts past the blanks that exist until the pass ends.
    return static_cast<int>(std::count_if(systems_.begin(), systems_.end(),
                                          [](const ParticleSystem* s) { return s != nullptr; }));
}

} // namespace engine
