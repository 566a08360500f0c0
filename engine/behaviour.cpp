/*
 * Turns a behaviour on and off and manages its routines. Changing the flag reaches the wake or
 * disable step only while the object is alive and active. A started routine is listed twice, with
 * its behaviour and with the engine, and its state comes from a shared pool. Stopping does not
 * tear down a routine that is executing: it is marked and ends at its next wait.
 */
#include "engine/behaviour.hpp"

#include "engine/detail/runtime.hpp"
#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

Behaviour::~Behaviour() {
    StopAllRoutines();
    if (activeIndex_ >= 0) {
        runtime::RemoveFromUpdateList(*this);
    }
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    enabled_ = value;
    // Here only the flag changes, as no hook is due. The exception is an enable on an active
    // object during a build, which is queued to wake later.
    if (!IsAlive() || !gameObject().activeInHierarchy() || Lifecycle::Building()) {
        if (value && IsAlive() && gameObject().activeInHierarchy() && Lifecycle::Building()) {
            runtime::Get().pendingWake.emplace_back(this);
        }
        return;
    }
    if (value) {
        Lifecycle::WakeBehaviour(*this);
    } else {
        Lifecycle::DisableBehaviour(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    if (!IsAlive() || !gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + gameObject().name + "' is inactive");
        return {};
    }
    auto& st = runtime::Get();
    RoutineState* state;
    if (!st.freeRoutines.empty()) {
        state = st.freeRoutines.back();
        st.freeRoutines.pop_back();
    } else {
        st.routinePool.push_back(std::make_unique<RoutineState>());
        state = st.routinePool.back().get();
    }
    state->serial = st.nextRoutineSerial++;
    state->owner = this;
    state->root = routine.Release();
    state->root.promise().state = state;
    state->leaf = state->root;
    state->wait = {};
    state->running = false;
    state->stopped = false;
    state->inUse = true;
    routines_.push_back(state);
    st.routines.push_back(state);
    // The serial is copied before the first resume, since that run may already finish the routine
    // and leave its state free for another one.
    RoutineHandle handle{state, state->serial};
    runtime::ResumeRoutine(state);
    return handle;
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    // A handle from another behaviour stops nothing here, yet it is still cleared below.
    if (handle.Running() && handle.state->owner == this) {
        RoutineState* s = handle.state;
        if (s->running) {
            s->stopped = true; // finished once it reaches its next wait
        } else {
            runtime::FinishRoutine(s);
        }
    }
    handle = {};
}

void Behaviour::StopAllRoutines() {
    // FinishRoutine edits routines_, so work on a copy (on the stack for the
    // usual handful, so pooled objects going back stop theirs for free).
    if (routines_.empty()) {
        return;
    }
    constexpr size_t ON_STACK = 16;
    std::array<RoutineState*, ON_STACK> few{};
    std::vector<RoutineState*> many;
    RoutineState* const* first = nullptr;
    const size_t count = routines_.size();
    if (count <= ON_STACK) {
        std::copy(routines_.begin(), routines_.end(), few.begin());
        first = few.data();
    } else {
        many = routines_;
        first = many.data();
    }
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = first[i];
        // Finishing an earlier entry may have ended this one too, or its state may serve another
        // behaviour by now, so both are checked again.
        if (!s->inUse || s->owner != this) {
            continue;
        }
        if (s->running) {
            s->stopped = true;
        } else {
            runtime::FinishRoutine(s);
        }
    }
}

} // namespace engine
