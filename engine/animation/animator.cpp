/*
 * Plays a controller's states: Advance first lets EvaluateTransitions pick a new state, then
 * AdvanceTime moves the clock and fires the events it passes. The controller is shared and
 * read-only, while the parameter values, the current state and its time belong to this animator.
 * Event callbacks may call back into the animator, so every state change bumps stateSerial_, and
 * the event loops stop as soon as the serial differs from the one they started with.
 */
#include "engine/animation/animator.hpp"

#include "engine/animation/animation_system.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {

namespace {
// Gives currentStateName something lasting to return by reference when there is no state.
const std::string EMPTY_NAME;
// Caps the loops a single frame replays events for, so a tiny clip under a
// long frame cannot stall the game.
constexpr double MAX_LOOPS_PER_FRAME = 64.0;
// Looping states fold whole loops out of their time past this point to keep
// float precision.
constexpr float LOOP_FOLD_AT = 100000.0f;
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetToDefault();
}

// Sizes values_ to one slot per controller parameter, so the parameter indexes used elsewhere are
// valid only while the controller's parameter list keeps its length. Event bindings are left
// alone. The serial is bumped even without a controller, so that an event loop in progress stops
// when its callback removes the controller.
void Animator::ResetToDefault() {
    values_.clear();
    state_ = -1;
    normalizedTime_ = 0.0f;
    previousTime_ = 0.0f;
    entryPending_ = false;
    ++stateSerial_;
    if (!controller_) {
        return;
    }
    for (const AnimatorParameter& p : controller_->parameters()) {
        values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool ? 1 : 0);
    }
    if (controller_->defaultState() >= 0) {
        EnterState(controller_->defaultState(), 0.0f);
    }
}

// Setting both times to the entry point means ExitTimeReached sees no distance travelled yet.
// Entering the current state again counts as a change and restarts it.
void Animator::EnterState(int state, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
    previousTime_ = normalizedTime;
    entryPending_ = true;
    ++stateSerial_;
}

// Resolves a name for the setters, logging a warning and returning -1 on a missing controller, an
// unknown name or the wrong type. IsTriggerSet and GetBool do their own lookup and answer false
// without a warning.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) {
        Log::Warning("Animator on '" + gameObject().name + "' has no controller");
        return -1;
    }
    const int p = controller_->FindParameter(name);
    if (p < 0) {
        Log::Warning("Animator on '" + gameObject().name + "': parameter '" + std::string(name) +
                     "' does not exist");
        return -1;
    }
    if (controller_->parameters()[static_cast<size_t>(p)].type != type) {
        Log::Warning("Animator on '" + gameObject().name + "': parameter '" + std::string(name) +
                     (type == AnimatorParameterType::Trigger ? "' is not a trigger" : "' is not a boolean"));
        return -1;
    }
    return p;
}

void Animator::SetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger);
    if (p >= 0) {
        values_[static_cast<size_t>(p)] = 1;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger);
    if (p >= 0) {
        values_[static_cast<size_t>(p)] = 0;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int p = controller_ ? controller_->FindParameter(name) : -1;
    return p >= 0 && values_[static_cast<size_t>(p)] != 0 &&
           controller_->parameters()[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int p = Parameter(name, AnimatorParameterType::Bool);
    if (p >= 0) {
        values_[static_cast<size_t>(p)] = value ? 1 : 0;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int p = controller_ ? controller_->FindParameter(name) : -1;
    return p >= 0 && values_[static_cast<size_t>(p)] != 0 &&
           controller_->parameters()[static_cast<size_t>(p)].type == AnimatorParameterType::Bool;
}

// Takes effect at once, so a call from inside an event callback ends the event loop that fired it.
// Negative or non-finite start times become 0, while times above 1 are kept.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator on '" + gameObject().name + "': state '" + std::string(stateName) +
                     "' not found");
        return;
    }
    EnterState(s, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

void Animator::BindEvent(std::string name, std::function<void()> callback) {
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    for (Binding& b : bindings_) {
        if (b.name == name) {
            b.callback = std::move(shared);
            return;
        }
    }
    bindings_.push_back({std::move(name), std::move(shared)});
}

const std::string& Animator::currentStateName() const {
    if (!controller_ || state_ < 0) {
        return EMPTY_NAME;
    }
    return controller_->states()[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view name) const {
    // The index test comes first so that an empty name does not match the empty string returned
    // when there is no state.
    return state_ >= 0 && currentStateName() == name;
}

float Animator::currentStateLength() const {
    if (!controller_ || state_ < 0) {
        return 0.0f;
    }
    return controller_->states()[static_cast<size_t>(state_)].length;
}

// All conditions must agree, and a transition without conditions passes. If wants the value set,
// and any other mode wants it clear.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const AnimatorController::Condition& c : t.conditions) {
        const bool set = values_[static_cast<size_t>(c.parameter)] != 0;
        if ((c.mode == AnimatorConditionMode::If) != set) {
            return false;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t) const {
    if (!t.hasExitTime) {
        return true;
    }
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    // An exit time below 1 recurs in every loop, so it is compared with the fraction of the
    // current loop. An exit time of 1 or more falls through to the plain comparison with the total
    // time, so 2.5 means two and a half plays. Crossing example: with exit time 0.9, a step from
    // 0.8 to 1.1 leaves a fraction of only 0.1, but floor(0.2) = 0 exceeds floor(-0.1) = -1, so
    // the exit still counts.
    if (s.loop && t.exitTime < 1.0f) {
        const float inLoop = normalizedTime_ - std::floor(normalizedTime_);
        if (inLoop >= t.exitTime) {
            return true;
        }
        // The point may have been passed on the way into a new loop.
        return std::floor(normalizedTime_ - t.exitTime) > std::floor(previousTime_ - t.exitTime);
    }
    return normalizedTime_ >= t.exitTime;
}

// Takes the first transition that passes and reports whether there was one. Exit times are judged
// on the time reached by the previous advance, because this runs before the clock moves.
bool Animator::EvaluateTransitions() {
    const auto& transitions = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        for (const AnimatorController::Transition& t : transitions) {
            if (anyState ? t.from != -1 : t.from != state_) {
                continue;
            }
            if (anyState && !t.canTransitionToSelf && t.to == state_) {
                continue;
            }
            if (!ConditionsHold(t) || !ExitTimeReached(t)) {
                continue;
            }
            // Only triggers named by the taken transition are used up; others stay set for later
            // frames. Booleans keep their value.
            for (const AnimatorController::Condition& c : t.conditions) {
                if (controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                    AnimatorParameterType::Trigger) {
                    values_[static_cast<size_t>(c.parameter)] = 0;
                }
            }
            EnterState(t.to, t.offset);
            return true;
        }
    }
    return false;
}

bool Animator::FireEvent(const std::string& name, uint32_t stateSerial) {
    // The callback may destroy this animator, so self must be tested before any member is touched
    // again. The callback is held by its own shared pointer for the same span, as rebinding the
    // name would otherwise release it while it runs.
    Ref<Animator> self(this);
    std::shared_ptr<std::function<void()>> callback;
    for (const Binding& b : bindings_) {
        if (b.name == name) {
            callback = b.callback;
            break;
        }
    }
    if (callback) {
        try {
            // A name bound to an empty function silences the event; the message below is sent only
            // for names with no binding at all.
            if (*callback) {
                (*callback)();
            }
        } catch (const std::exception& e) {
            Log::Exception("Animation event '" + name + "' failed: " + e.what());
        } catch (...) {
            Log::Exception("Animation event '" + name + "' failed with an unknown exception");
        }
    } else {
        gameObject().SendMessage(name);
    }
    return self && isActiveAndEnabled() && stateSerial_ == stateSerial;
}

// Moves the state's clock and fires the events in the interval it covers. The references s and
// events point into the controller, so the caller must keep that controller alive even if a
// callback replaces it.
void Animator::AdvanceTime(float deltaTime) {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    const auto& events = controller_->StateEvents(state_);
    const uint32_t serial = stateSerial_;
    if (s.length <= 0.0f) {
        // A clip without length is over as soon as it starts.
        previousTime_ = normalizedTime_;
        normalizedTime_ = std::max(normalizedTime_, 1.0f);
        if (entryPending_) {
            entryPending_ = false;
            for (const auto& e : events) {
                if (!FireEvent(e.name, serial)) {
                    return;
                }
            }
        }
        return;
    }
    // Converts seconds to clip fractions: 0.5 seconds at speed 2 on a 4 second clip is a step of
    // 0.25.
    const float step = deltaTime * s.speed / s.length;
    if (!std::isfinite(step)) {
        return;
    }
    if (step < 0.0f) {
        // Played backwards: the time runs back, events stay silent.
        previousTime_ = normalizedTime_;
        normalizedTime_ = std::max(0.0f, normalizedTime_ + step);
        return;
    }
    const float prev = normalizedTime_;
    const float next = prev + step;
    // The interval normally excludes its start, since an event there fired on the previous
    // advance. Right after entry nothing has fired yet, so the start is included and an event at
    // time 0 is not lost.
    const bool inclusive = entryPending_;
    entryPending_ = false;
    // Both times are stored before any event fires, so callbacks see the new time, and a Play
    // inside one is not overwritten afterwards.
    previousTime_ = prev;
    normalizedTime_ = next;
    if (!events.empty()) {
        if (!s.loop) {
            for (const auto& e : events) {
                const float t = e.normalizedTime;
                if ((inclusive ? t >= prev : t > prev) && t <= next && !FireEvent(e.name, serial)) {
                    return;
                }
            }
        } else {
            // Each event is tested at k plus its own time for every loop touched. Going from 0.9
            // to 1.2, an event at 0 misses at k = 0 and fires at k = 1, where its time is 1.0.
            // After a huge step the oldest loops are skipped: from 0 to 100.5, k starts at 36.
            const double last = std::floor(static_cast<double>(next));
            const double first = std::max(std::floor(static_cast<double>(prev)), last - MAX_LOOPS_PER_FRAME);
            for (double k = first; k <= last; k += 1.0) {
                for (const auto& e : events) {
                    const double t = k + e.normalizedTime;
                    const bool after = inclusive ? t >= prev : t > prev;
                    if (after && t <= next && !FireEvent(e.name, serial)) {
                        return;
                    }
                }
            }
        }
    }
    if (s.loop && normalizedTime_ > LOOP_FOLD_AT) {
        // Taking the same whole number off both times keeps their distance, which the exit time
        // test needs. 99999.75 and 100000.25 become -0.25 and 0.25, so previousTime_ may be
        // negative.
        const float whole = std::floor(normalizedTime_);
        normalizedTime_ -= whole;
        previousTime_ -= whole;
    }
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || state_ < 0) {
        return;
    }
    const float dt = deltaTime * speed_;
    if (!std::isfinite(dt)) {
        return;
    }
    // An event may swap the controller; the one being walked stays alive
    // until this frame's advance is over.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    EvaluateTransitions();
    AdvanceTime(dt);
}

void Animator::OnEnable() {
    AnimationSystem::Instance().Register(*this);
    // The first enable resets even when state is to be kept, so parameters set or states played
    // before it are discarded.
    if (!hasBeenEnabled_ || !keepStateOnDisable_) {
        ResetToDefault();
    }
    hasBeenEnabled_ = true;
}

void Animator::OnDisable() {
    AnimationSystem::Instance().Unregister(*this);
}

// The copy shares the controller and takes over the settings, but not the event bindings, the
// parameter values or the current state.
Component* Animator::CloneInto(SceneObject& target) const {
    Animator& copy = target.AddComponent<Animator>(controller_);
    copy.speed_ = speed_;
    copy.updateMode_ = updateMode_;
    copy.keepStateOnDisable_ = keepStateOnDisable_;
    return &copy;
}

} // namespace engine
