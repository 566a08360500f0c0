/*
 * Hands three subsystem singletons to the engine once per process. A function-local flag makes
 * later calls return at once, and a call nested inside the registration returns before it has
 * finished.
 */
#include "engine/animation/motion_subsystems.hpp"

#include "engine/animation/animation_system.hpp"
#include "engine/engine.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

void MotionSubsystems::EnsureRegistered() {
    static bool registered = false;
    if (registered) {
        return;
    }
    // Set first: the Instance() calls below come back here.
    registered = true;
    Engine& engine = Engine::Instance();
    engine.AddSubsystem(&AnimationSystem::Instance());
    engine.AddSubsystem(&TweenSystem::Instance());
    engine.AddSubsystem(&ParticleSimulation::Instance());
}

} // namespace engine
