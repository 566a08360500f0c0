#pragma once

#include "engine/component.hpp"
#include "engine/routine.hpp"

#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Behaviour;
namespace runtime {
void AddToUpdateList(Behaviour& b);
void RemoveFromUpdateList(Behaviour& b);
void TidyUpdateList();
void RebuildPassEntries();
void FreePending();
} // namespace runtime

// A component with per-frame hooks. The engine calls the hooks below in a
// fixed order (see Engine::Tick); each is empty by default. None of them may
// free the object it runs on directly: use Destroy(), which defers the free.
//
// Order for one behaviour:
//   Awake    once, when its object is first active in the hierarchy (at scene
//            load, inside Instantiate, or at AddComponent on an active object),
//            even if the behaviour itself is disabled.
//   OnEnable each time it becomes enabled and active (right after Awake the
//            first time); only on a real change.
//   Start    once, before its first Update (or FixedUpdate).
//   Update / FixedUpdate / LateUpdate   while enabled and active.
//   OnDisable each time it stops being enabled and active; also before OnDestroy.
//   OnDestroy once, when it or its object is destroyed, if it had woken.
class Behaviour : public Component {
public:
    static constexpr ComponentKind KIND = ComponentKind::Behaviour;
    using KindClass = Behaviour;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // Wake and update order: lower first; managers use −5000 and −4999.
    int executionOrder() const { return executionOrder_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    int RunningRoutineCount() const { return static_cast<int>(routines_.size()); }

protected:
    // A few routine slots from the start: a pooled copy made before a level
    // starts its first routines mid-play without allocating.
    Behaviour() {
        MarkKind(KIND);
        routines_.reserve(4);
    }
    // Set in the constructor of a subclass; later changes are ignored.
    void SetExecutionOrder(int order) { executionOrder_ = order; }

    // Once, on first activation. May create objects, which wake at once.
    virtual void Awake() {}
    // On each real change to enabled-and-active. Must not destroy other
    // objects' parents mid-traversal; Destroy() is always safe.
    virtual void OnEnable() {}
    // Once, before the first Update.
    virtual void Start() {}
    // Every frame, game time in Time::deltaTime. (The empty bodies note that
    // the class has nothing for the pass, so the frame loop stops calling it:
    // most behaviours use one pass of the three, if any.)
    virtual void Update() { unusedPasses_ = static_cast<uint8_t>(unusedPasses_ | (1u << 1)); }
    // Every fixed step of Time::fixedDeltaTime (none while the time scale is 0).
    virtual void FixedUpdate() { unusedPasses_ = static_cast<uint8_t>(unusedPasses_ | (1u << 0)); }
    // Every frame after animators and tweens have advanced.
    virtual void LateUpdate() { unusedPasses_ = static_cast<uint8_t>(unusedPasses_ | (1u << 2)); }
    virtual void OnDisable() {}
    // Once; the object's memory is still valid until the end of the frame.
    virtual void OnDestroy() {}
    // Physics contacts with a trigger, delivered on fixed steps.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // The application lost (true) or regained (false) the foreground.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The application is about to quit; the last chance to save.
    virtual void OnApplicationQuit() {}
    // A by-name message sent with SceneObject::SendMessage.
    virtual void ReceiveMessage(std::string_view /*name*/) {}

private:
    friend class Lifecycle;
    friend class SceneObject;
    friend class Engine;
    friend struct RoutineState;
    friend void runtime::AddToUpdateList(Behaviour&);
    friend void runtime::RemoveFromUpdateList(Behaviour&);
    friend void runtime::TidyUpdateList();
    friend void runtime::RebuildPassEntries();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable delivered and OnDisable not yet
    int executionOrder_ = 0;
    int64_t enableSerial_ = 0;
    int32_t activeIndex_ = -1; // index in the engine's update list
    uint8_t unusedPasses_ = 0; // bit per pass (fixed, update, late) the class leaves empty
    std::vector<RoutineState*> routines_;
};

} // namespace engine
