/*
 * Assembles the state machine that animators run, checking and converting each piece as it is
 * added. Names are resolved to indexes once, in AddTransition, so states and parameters must be
 * added before the transitions that use them. Bad input is logged and dropped whole, leaving the
 * controller as it was, and each call returns the controller for chaining.
 */
#include "engine/animation/animator_controller.hpp"

#include "engine/log.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    // The first declaration of a name wins, which keeps FindParameter unambiguous.
    if (FindParameter(parameter.name) >= 0) {
        Log::Error("Animator controller '" + name_ + "': parameter '" + parameter.name +
                   "' is declared twice");
        return *this;
    }
    parameters_.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger, false});
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter({std::move(name), AnimatorParameterType::Bool, defaultValue});
}

// Converts the state's events to sorted clip fractions. The first state added becomes the default
// until SetDefaultState names another.
AnimatorController& AnimatorController::AddState(AnimatorState state) {
    if (FindState(state.name) >= 0) {
        Log::Error("Animator controller '" + name_ + "': state '" + state.name + "' is declared twice");
        return *this;
    }
    if (!std::isfinite(state.length) || state.length < 0.0f) {
        state.length = 0.0f;
    }
    std::vector<Event> events;
    events.reserve(state.events.size());
    for (const AnimationEvent& e : state.events) {
        // Times in seconds are divided by the clip length, so 0.5 seconds in a 2 second clip
        // becomes 0.25. In a clip without length they all become 0.
        float t = e.normalized ? e.time : (state.length > 0.0f ? e.time / state.length : 0.0f);
        // A NaN would survive the clamp and break the ordering that the sort below depends on.
        if (!std::isfinite(t)) {
            t = 0.0f;
        }
        events.push_back({e.name, std::clamp(t, 0.0f, 1.0f)});
    }
    // Stable, so events at the same time fire in the order they were authored.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.normalizedTime < b.normalizedTime; });
    // The two lists grow together, so one state index serves both.
    states_.push_back(std::move(state));
    events_.push_back(std::move(events));
    if (defaultState_ < 0) {
        defaultState_ = 0;
    }
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    Transition t;
    // An empty name skips the lookup and leaves t.from at its initial value; the animator reads -1
    // there as any state.
    if (!transition.from.empty()) {
        t.from = FindState(transition.from);
        if (t.from < 0) {
            Log::Error("Animator controller '" + name_ + "': transition from unknown state '" +
                       transition.from + "'");
            return *this;
        }
    }
    t.to = FindState(transition.to);
    if (t.to < 0) {
        Log::Error("Animator controller '" + name_ + "': transition to unknown state '" + transition.to +
                   "'");
        return *this;
    }
    for (const AnimatorCondition& c : transition.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) {
            Log::Error("Animator controller '" + name_ + "': transition uses unknown parameter '" +
                       c.parameter + "'");
            return *this;
        }
        t.conditions.push_back({p, c.mode});
    }
    t.hasExitTime = transition.hasExitTime;
    // There is no upper limit, since an exit time above 1 waits for further plays of the clip. A
    // non-finite value falls back to the end of the first play.
    t.exitTime = std::isfinite(transition.exitTime) ? std::max(0.0f, transition.exitTime) : 1.0f;
    t.canTransitionToSelf = transition.canTransitionToSelf;
    t.offset = std::isfinite(transition.offset) ? std::clamp(transition.offset, 0.0f, 1.0f) : 0.0f;
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(AnimatorTransition transition) {
    transition.from.clear();
    return AddTransition(std::move(transition));
}

// An unknown name keeps the previous default. Animators read the default only when they reset, so
// one already running stays in its state.
AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0) {
        Log::Error("Animator controller '" + name_ + "': unknown default state '" + std::string(name) + "'");
        return *this;
    }
    defaultState_ = s;
    return *this;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
