/*
 * Runs a routine and the routines it awaits as one chain of coroutine frames that share a
 * RoutineState. The state holds the root frame, the leaf (the innermost frame, the one to resume)
 * and the current wait. Awaiting a child makes it the leaf, and its end hands that role back to
 * the parent. ResumeRoutine continues the leaf, and FinishRoutine takes the whole chain down and
 * puts the state on a free list.
 */
#include "engine/routine.hpp"

#include "engine/detail/runtime.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"

#include <algorithm>

namespace engine {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested routine passes control straight to its parent; a root has no continuation and stays
    // suspended at its end, where ResumeRoutine sees done().
    if (p.continuation) {
        if (p.state) {
            p.state->leaf = p.continuation;
        }
        return p.continuation;
    }
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. The exception stops here, so a parent awaiting a failed
        // child carries on as if it had ended normally.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("Routine failed with an unknown exception");
    }
}

coro::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    // The child shares the parent's state, so a wait made at any depth is recorded in the same
    // place.
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) {
        cp.state->leaf = child;
    }
    return child;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s) {
        return;
    }
    s->wait = std::move(wait);
    s->wait.frame = Time::frameCount;
    s->wait.fixedStep = Time::fixedStepCount;
    if (s->wait.kind == Routine::WaitKind::Seconds) {
        // The duration becomes a deadline: Seconds(2) begun at game time 10 ends at 12.
        s->wait.until += Time::time;
    } else if (s->wait.kind == Routine::WaitKind::RealSeconds) {
        s->wait.until += Time::unscaledTime;
    }
}

namespace Wait {
detail::WaitAwaiter Seconds(float gameSeconds) {
    detail::WaitAwaiter a;
    a.wait.kind = Routine::WaitKind::Seconds;
    a.wait.until = std::max(0.0f, gameSeconds);
    return a;
}
detail::WaitAwaiter RealSeconds(float realSeconds) {
    detail::WaitAwaiter a;
    a.wait.kind = Routine::WaitKind::RealSeconds;
    a.wait.until = std::max(0.0f, realSeconds);
    return a;
}
detail::WaitAwaiter NextFrame() {
    detail::WaitAwaiter a;
    a.wait.kind = Routine::WaitKind::NextFrame;
    return a;
}
detail::WaitAwaiter EndOfFrame() {
    detail::WaitAwaiter a;
    a.wait.kind = Routine::WaitKind::EndOfFrame;
    return a;
}
detail::WaitAwaiter FixedStep() {
    detail::WaitAwaiter a;
    a.wait.kind = Routine::WaitKind::FixedStep;
    return a;
}
detail::WaitAwaiter Until(std::function<bool()> predicate) {
    detail::WaitAwaiter a;
    a.wait.kind = Routine::WaitKind::Until;
    a.wait.predicate = std::move(predicate);
    return a;
}
} // namespace Wait

bool RoutineHandle::Running() const {
    // The serial must match too, since a finished state goes back to the free list and may serve
    // another routine.
    return state && state->inUse && state->serial == serial && !state->stopped;
}

void RoutineState::DetachFromOwner() {
    if (owner) {
        auto& own = owner->routines_;
        own.erase(std::remove(own.begin(), own.end(), this), own.end());
        owner = nullptr;
    }
}

namespace runtime {

void ResumeRoutine(RoutineState* s) {
    // Cleared before the resume, because the routine may record its next wait before it suspends
    // again.
    s->wait.kind = Routine::WaitKind::None;
    s->wait.predicate = nullptr;
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->stopped || s->root.done()) {
        FinishRoutine(s);
    }
}

void FinishRoutine(RoutineState* s) {
    if (!s->inUse) {
        return;
    }
    auto& st = Get();
    // Marked first, so a second call for the same state returns at once.
    s->inUse = false;
    s->stopped = true;
    s->DetachFromOwner();
    auto it = std::find(st.routines.begin(), st.routines.end(), s);
    if (it != st.routines.end()) {
        *it = nullptr;
        st.routinesHaveHoles = true;
    }
    // Destroying the root frame destroys any nested routine it is awaiting.
    Routine::Handle root = s->root;
    // The state is emptied before the frame goes, since destroy() runs the destructors of the
    // routine's locals.
    s->root = {};
    s->leaf = {};
    s->wait = {};
    if (root) {
        root.destroy();
    }
    st.freeRoutines.push_back(s);
}

void ClearRoutines() {
    auto& st = Get();
    auto copy = st.routines;
    for (RoutineState* s : copy) {
        if (s) {
            FinishRoutine(s);
        }
    }
    st.routines.clear();
    st.routinesHaveHoles = false;
}

} // namespace runtime
} // namespace engine
