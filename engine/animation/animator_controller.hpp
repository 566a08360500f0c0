#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultBool = false;
};

// An event placed on a state's clip: when the clip's time reaches `time`,
// the callback the animator bound under `name` runs (or, with none bound,
// the by-name message `name` goes to the animator's object).
struct AnimationEvent {
    std::string name;
    float time = 0.0f; // seconds into the clip; 0..1 of its length when `normalized`
    bool normalized = false;
};

// A state plays one clip of `length` seconds at `speed`; a looping clip
// starts over at its end, a one-shot one holds its last frame (its
// normalised time keeps growing past 1).
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
};

// If: the trigger is set, or the boolean is true. IfNot: the boolean is false.
enum class AnimatorConditionMode { If, IfNot };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;

    static AnimatorCondition Trigger(std::string name) {
        return {std::move(name), AnimatorConditionMode::If};
    }
    static AnimatorCondition BoolIs(std::string name, bool value) {
        return {std::move(name), value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot};
    }
};

// A transition is taken when all its conditions hold and, with an exit time,
// once the source state's normalised time has reached `exitTime` (for a
// looping state with an exit time below 1: at that point of any loop). The
// triggers it names are used up. An empty `from` means any state.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = true; // any-state transitions only
    float offset = 0.0f;             // normalised time the destination starts at
};

// The authored state machine of an animator, built in code by a template:
//   auto c = std::make_shared<AnimatorController>("Gorlo");
//   c->AddTrigger("Attack").AddTrigger("Idle");
//   c->AddState({.name = "Idle", .length = 1.0f, .loop = true});
//   c->AddState({.name = "Attack", .length = 0.8f, .events = {{"Fire", 0.5f}}});
//   c->AddTransition({.from = "Idle", .to = "Attack", .conditions = {AnimatorCondition::Trigger("Attack")}});
//   c->AddTransition({.from = "Attack", .to = "Idle", .hasExitTime = true});
// States and parameters must be added before the transitions that name them;
// a transition naming an unknown state or parameter is dropped with an error
// line. The first state added is the default unless SetDefaultState says
// otherwise. One controller may be shared by many animators.
class AnimatorController final {
public:
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool canTransitionToSelf = true;
        float offset = 0.0f;
    };
    struct Event {
        std::string name;
        float normalizedTime = 0.0f;
    };

    explicit AnimatorController(std::string name = {});

    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorTransition transition);
    // Same as AddTransition with an empty `from`.
    AnimatorController& AddAnyStateTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string_view name);

    const std::string& name() const { return name_; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    // Resolved forms the animator runs on.
    const std::vector<Transition>& transitions() const { return transitions_; }
    // A state's events by normalised time, earliest first.
    const std::vector<Event>& StateEvents(int state) const { return events_[static_cast<size_t>(state)]; }

private:
    AnimatorController& AddParameter(AnimatorParameter parameter);
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<Transition> transitions_;
    std::vector<std::vector<Event>> events_;
    int defaultState_ = -1;
};

} // namespace engine
