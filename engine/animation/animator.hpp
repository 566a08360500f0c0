#pragma once

#include "engine/animation/animator_controller.hpp"
#include "engine/behaviour.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode {
    Normal,       // game time, scaled by the time scale
    UnscaledTime, // real time
};

// Runs an AnimatorController on its object: the current state, its
// normalised time (0 at the clip's start, 1 at its end, counting on through
// loops), trigger and boolean parameters, transitions and clip events. It
// advances in the Animate phase (before the tweens) while enabled and active.
// Each frame it first takes at most one transition (any-state transitions
// first, then the current state's, in the order authored), then advances the
// state's time and fires the clip events passed on the way: an event fires
// once per play of its clip, and once per loop of a looping clip. A state
// entered this frame fires its events at time 0 as its time starts.
//
// Every time the object becomes active the animator starts over: default
// state at time 0, parameters at their defaults (keepStateOnDisable keeps
// them instead).
class Animator final : public Behaviour {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // A trigger stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Enters a state at once (without a transition); its events from
    // `normalizedTime` on fire as its time runs.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Binds a clip event's name to a callback (a second binding of the same
    // name replaces the first). Unbound events go to the object as by-name
    // messages (Behaviour::ReceiveMessage).
    void BindEvent(std::string name, std::function<void()> callback);

    // Empty without a controller.
    const std::string& currentStateName() const;
    int currentStateIndex() const { return state_; }
    bool IsInState(std::string_view name) const;
    float normalizedTime() const { return normalizedTime_; }
    // The current state's clip length in seconds (0 without a state).
    float currentStateLength() const;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // One frame of `deltaTime` seconds (the animation system calls it).
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    void ResetToDefault();
    void EnterState(int state, float normalizedTime);
    bool EvaluateTransitions();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitTimeReached(const AnimatorController::Transition& t) const;
    void AdvanceTime(float deltaTime);
    // False when the event left the animator unable to go on this frame
    // (destroyed, disabled, or moved to another state).
    bool FireEvent(const std::string& name, uint32_t stateSerial);
    int Parameter(std::string_view name, AnimatorParameterType type) const;

    struct Binding {
        std::string name;
        // Shared so a callback that rebinds events cannot free itself mid-call.
        std::shared_ptr<std::function<void()>> callback;
    };

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> values_; // one per parameter: trigger set / boolean value
    std::vector<Binding> bindings_;
    int state_ = -1;
    float normalizedTime_ = 0.0f;
    float previousTime_ = 0.0f; // normalised time before the last advance
    bool entryPending_ = false; // events at the entry time have not fired yet
    uint32_t stateSerial_ = 0;  // bumped on every state change
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool hasBeenEnabled_ = false;
};

} // namespace engine
