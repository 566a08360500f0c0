#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class SceneObject;
class Subsystem;

// The frame loop. One Tick is one frame:
//  1. drain the main-thread queue; subsystems poll input (callbacks fire);
//  2. fixed steps of Time::fixedDeltaTime of scaled time (none while the time
//     scale is 0): FixedUpdate, then subsystem FixedStep (physics contacts),
//     then routines waiting for a fixed step;
//  3. Start of behaviours not yet started, then Update in execution order;
//  4. routines resumed (next-frame, game-time, real-time and predicate waits);
//     asynchronous scene loads advance;
//  5. subsystems animate (animators, then tweens);
//  6. LateUpdate; subsystems render; end-of-frame waits; delayed and deferred
//     destruction; finished scene unloads.
class Engine final {
public:
    static Engine& Instance();

    // Runs one frame whose real duration was `realDeltaSeconds`.
    void Tick(float realDeltaSeconds);

    void AddSubsystem(Subsystem* subsystem);
    void RemoveSubsystem(Subsystem* subsystem);

    // Destroys every scene and object, clears routines, clocks, resources,
    // the main-thread queue and the subsystems' state. Tests call it in SetUp.
    void Reset();

    // Behaviours currently enabled and active (for diagnostics and tests).
    int ActiveBehaviourCount() const;
    int64_t frame() const;

private:
    Engine() = default;
};

// Every live, active-and-enabled component of type T in the loaded scenes
// (with includeInactive, also those on inactive objects), in scene order.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

namespace detail {
// Roots of every loaded scene, kept scene first.
void CollectRoots(std::vector<SceneObject*>& out);
} // namespace detail

} // namespace engine

#include "engine/scene_object.hpp"

namespace engine {
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    std::vector<SceneObject*> roots;
    detail::CollectRoots(roots);
    for (SceneObject* r : roots) {
        r->GetComponentsInChildren<T>(out, includeInactive);
    }
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    std::vector<T*> all;
    FindObjectsOfType<T>(all, includeInactive);
    return all.empty() ? nullptr : all.front();
}
} // namespace engine
