/*
 * Drives the frame: one tick sets the clocks, then runs input, fixed steps, starts, updates,
 * waiting routines, animation, late updates, rendering and frees, in that order. The work lists
 * live in one shared state. Enabling a behaviour appends it to the update list and disabling it
 * leaves a null hole, so indices hold still while a pass runs. Between passes the list is tidied
 * and a list of indices per pass is rebuilt from it. Destroyed objects are queued and freed near
 * the end of the frame.
 */
#include "engine/engine.hpp"

#include "engine/application.hpp"
#include "engine/behaviour.hpp"
#include "engine/detail/runtime.hpp"
#include "engine/lifecycle.hpp"
#include "engine/main_thread.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/subsystem.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/wall_clock.hpp"

#include <algorithm>

namespace engine {

namespace runtime {

namespace {
// Starting room, not limits: the vectors grow past these when a level needs more.
constexpr size_t RESERVED_BEHAVIOURS = 4096;
constexpr size_t RESERVED_ROUTINES = 512;
constexpr size_t RESERVED_FREES = 1024;
} // namespace

State::State() {
    updateList.reserve(RESERVED_BEHAVIOURS);
    tidyScratch.reserve(RESERVED_BEHAVIOURS);
    for (auto& entries : passEntries) {
        entries.reserve(RESERVED_BEHAVIOURS);
    }
    routinePool.reserve(RESERVED_ROUTINES);
    freeRoutines.reserve(RESERVED_ROUTINES);
    routines.reserve(RESERVED_ROUTINES);
    // The pool owns the states and the free list only points at them, so a state keeps its address
    // while it goes from routine to routine.
    for (size_t i = 0; i < RESERVED_ROUTINES; ++i) {
        routinePool.push_back(std::make_unique<RoutineState>());
        freeRoutines.push_back(routinePool.back().get());
    }
    pendingWake.reserve(RESERVED_FREES);
    pendingFree.reserve(RESERVED_FREES);
    pendingComponentFree.reserve(RESERVED_FREES);
    delayedDestroy.reserve(RESERVED_FREES);
}

State& Get() {
    static State state;
    return state;
}

void AddToUpdateList(Behaviour& b) {
    State& st = Get();
    // An index of 0 or more doubles as the mark of membership, so adding twice does not list a
    // behaviour twice or give it a new serial.
    if (b.activeIndex_ >= 0) {
        return;
    }
    b.enableSerial_ = st.nextEnableSerial++;
    b.activeIndex_ = static_cast<int32_t>(st.updateList.size());
    st.updateList.push_back(&b);
    st.updateListDirty = true;
    st.mayHaveUnstarted = true;
}

void RemoveFromUpdateList(Behaviour& b) {
    State& st = Get();
    if (b.activeIndex_ < 0) {
        return;
    }
    auto idx = static_cast<size_t>(b.activeIndex_);
    if (idx < st.updateList.size() && st.updateList[idx] == &b) {
        // A hole instead of an erase: a running pass walks this list by index, and shifting the
        // entries would make it skip or repeat some.
        st.updateList[idx] = nullptr;
    }
    b.activeIndex_ = -1;
    st.updateListDirty = true;
}

void TidyUpdateList() {
    State& st = Get();
    if (!st.updateListDirty || st.passDepth > 0) {
        return;
    }
    // (order, serial) is unique, so a plain sort is stable and allocation-free.
    const auto UpdatesBefore = [](const Behaviour* a, const Behaviour* b) {
        if (a->executionOrder_ != b->executionOrder_) {
            return a->executionOrder_ < b->executionOrder_;
        }
        return a->enableSerial_ < b->enableSerial_;
    };
    auto& l = st.updateList;
    // Drop the holes, counting what is left of the part already in order.
    size_t kept = 0;
    size_t keptSorted = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (Behaviour* b = l[i]) {
            // Holes in the sorted part shrink it. With sortedCount 3 and a hole at index 1, two
            // sorted entries remain.
            keptSorted += i < st.sortedCount ? 1 : 0;
            l[kept++] = b;
        }
    }
    l.resize(kept);
    // The entries appended since the last tidy have newer serials than all
    // before them, so only they need sorting, then merging in from the back
    // (allocation-free: the scratch list keeps its room).
    auto& tail = st.tidyScratch;
    tail.assign(l.begin() + static_cast<std::ptrdiff_t>(keptSorted), l.end());
    std::sort(tail.begin(), tail.end(), UpdatesBefore);
    size_t head = keptSorted;
    size_t out = kept;
    size_t from = tail.size();
    while (from > 0) {
        // Fills from the back, where out is always head plus from, so no unread entry is
        // overwritten. With sorted orders 0, 5 and a tail of 3, the 5 moves to the last slot, the
        // 3 goes before it and the 0 stays. On equal order the newer serial stays behind.
        if (head > 0 && UpdatesBefore(tail[from - 1], l[head - 1])) {
            l[--out] = l[--head];
        } else {
            l[--out] = tail[--from];
        }
    }
    tail.clear();
    // Compacting and merging moved entries, and removal finds its slot through this index.
    for (size_t i = 0; i < l.size(); ++i) {
        l[i]->activeIndex_ = static_cast<int32_t>(i);
    }
    st.sortedCount = l.size();
    st.updateListDirty = false;
    st.passEntriesStale = true;
}

void RebuildPassEntries() {
    State& st = Get();
    for (auto& entries : st.passEntries) {
        entries.clear();
    }
    const auto& l = st.updateList;
    for (size_t i = 0; i < l.size(); ++i) {
        const Behaviour* b = l[i];
        // Behaviours that have not started are left out of the passes until their Start has run.
        if (!b || !b->hasStarted()) {
            continue;
        }
        for (unsigned pass = 0; pass < 3; ++pass) {
            // A set bit means the empty base hook ran. Bits 101 (fixed and late unused) put the
            // behaviour in the Update list alone; with no bits set it goes in all three.
            if (!(b->unusedPasses_ & (1u << pass))) {
                st.passEntries[pass].push_back(static_cast<int32_t>(i));
            }
        }
    }
    st.passEntriesStale = false;
}

void FreePending() {
    State& st = Get();
    if (!st.pendingComponentFree.empty()) {
        // The queue is moved out first, because destructors run below may queue more frees while
        // this loop is walking. Those wait for a later call.
        auto list = std::move(st.pendingComponentFree);
        st.pendingComponentFree.clear();
        for (auto& p : list) {
            if (!p.owner->IsAlive()) {
                continue; // goes with its object below
            }
            auto& comps = p.owner->components_;
            auto it = std::find_if(comps.begin(), comps.end(),
                                   [&](const auto& c) { return c.get() == p.component; });
            if (it != comps.end()) {
                comps.erase(it);
            }
        }
    }
    if (st.pendingFree.empty()) {
        return;
    }
    auto list = std::move(st.pendingFree);
    st.pendingFree.clear();
    // Only free the topmost destroyed objects; their subtrees go with them.
    std::vector<SceneObject*> tops;
    for (SceneObject* o : list) {
        bool ancestorDead = false;
        // If A, its child B and B's child C are all dead, only A is kept, since erasing A frees
        // the others and would leave their pointers dangling. If A is alive, B is kept instead.
        for (SceneObject* p = o->parentObject_; p; p = p->parentObject_) {
            if (!p->IsAlive()) {
                ancestorDead = true;
                break;
            }
        }
        // The search drops duplicates, as an object queued twice must not be looked at again once
        // it is freed.
        if (!ancestorDead && std::find(tops.begin(), tops.end(), o) == tops.end()) {
            tops.push_back(o);
        }
    }
    for (SceneObject* o : tops) {
        // A child is owned by its parent's list and a root by its scene, so erasing the entry
        // there is what frees it.
        auto& owner = o->parentObject_ ? o->parentObject_->children_ : o->scene_->roots_;
        auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& c) { return c.get() == o; });
        if (it != owner.end()) {
            owner.erase(it); // frees the subtree
        }
    }
}

} // namespace runtime

namespace {

// The order matters: each value is used as the index into passEntries and matches the bit number
// in unusedPasses_.
enum class Pass { Fixed, Update, Late };

void RunPass(Pass pass) {
    runtime::State& st = runtime::Get();
    const int p = static_cast<int>(pass);
    if (st.passDepth > 0) {
        // A pass inside a pass (a frame ticked from a hook): the lists
        // belong to the outer pass, so walk the whole update list.
        ++st.passDepth;
        // The count is taken once, so behaviours enabled by a hook are appended past it and not
        // called in this walk.
        size_t n = st.updateList.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = st.updateList[i];
            if (b && b->hasStarted()) {
                Lifecycle::CallPass(*b, p);
            }
        }
        --st.passDepth;
        return;
    }
    runtime::TidyUpdateList();
    if (st.passEntriesStale) {
        runtime::RebuildPassEntries();
    }
    // Behaviours disabled during the pass leave a hole in the update list,
    // which the pass skips; those enabled during it wait for the next one.
    ++st.passDepth;
    // These indices stay right for the whole pass, because a raised passDepth stops the tidy that
    // would move entries.
    const auto& entries = st.passEntries[p];
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (Behaviour* b = st.updateList[static_cast<size_t>(entries[i])]) {
            Lifecycle::CallPass(*b, p);
        }
    }
    --st.passDepth;
}

void RunStarts() {
    runtime::State& st = runtime::Get();
    // Every behaviour that was in the list at the last walk has started.
    if (!st.mayHaveUnstarted && st.passDepth == 0) {
        return;
    }
    // Cleared before the walk, so that a behaviour enabled by one of these Starts raises it again
    // and is started by the next walk.
    st.mayHaveUnstarted = false;
    runtime::TidyUpdateList();
    ++st.passDepth;
    size_t n = st.updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = st.updateList[i];
        if (b && !b->hasStarted()) {
            Lifecycle::CallStart(*b);
        }
    }
    --st.passDepth;
}

bool Ready(const RoutineWait& w, bool fixedPhase, bool endOfFrame) {
    using K = Routine::WaitKind;
    if (fixedPhase) {
        // The step count must have passed the one stored in the wait, so a wait stamped during
        // step 7 ends at step 8 or later.
        return w.kind == K::FixedStep && Time::fixedStepCount > w.fixedStep;
    }
    if (endOfFrame) {
        return w.kind == K::EndOfFrame;
    }
    // A wait stamped with the current frame does not end in it, so even a wait of zero seconds
    // lasts until a later frame.
    if (Time::frameCount <= w.frame) {
        return false;
    }
    switch (w.kind) {
    case K::NextFrame: return true;
    // The small slack absorbs rounding in the summed clock: at 0.9999995 a wait until 1.0 counts
    // as over.
    case K::Seconds: return Time::time + 1e-6 >= w.until;
    case K::RealSeconds: return Time::unscaledTime + 1e-6 >= w.until;
    // An empty predicate counts as met, so it does not leave the routine waiting for good.
    case K::Until: return !w.predicate || w.predicate();
    default: return false;
    }
}

void ResumeWaiting(bool fixedPhase, bool endOfFrame) {
    runtime::State& st = runtime::Get();
    // A resumed routine may start others, which land past this count and have already run to their
    // first wait. Indexing also survives the list growing.
    size_t n = st.routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = st.routines[i];
        if (!s || !s->inUse || s->running || s->stopped) {
            continue;
        }
        if (Ready(s->wait, fixedPhase, endOfFrame)) {
            runtime::ResumeRoutine(s);
        }
    }
}

void CompactRoutines() {
    runtime::State& st = runtime::Get();
    if (st.routinesHaveHoles) {
        auto& r = st.routines;
        // Done at the end of the tick, since erasing while the waiting routines are walked would
        // shift the ones not reached yet.
        r.erase(std::remove(r.begin(), r.end(), nullptr), r.end());
        st.routinesHaveHoles = false;
    }
}

void RunDelayedDestroys() {
    runtime::State& st = runtime::Get();
    if (st.delayedDestroy.empty()) {
        return;
    }
    for (size_t i = 0; i < st.delayedDestroy.size();) {
        auto& d = st.delayedDestroy[i];
        // The object is already gone, so its timer goes too. Index i now holds the next entry and
        // must not move on.
        if (!d.object) {
            st.delayedDestroy.erase(st.delayedDestroy.begin() + static_cast<long>(i));
        } else if (Time::time + 1e-6 >= d.at) {
            // The pointer is taken out before the erase, which leaves d referring to another entry
            // or past the end.
            SceneObject* o = d.object.Get();
            st.delayedDestroy.erase(st.delayedDestroy.begin() + static_cast<long>(i));
            Destroy(o);
        } else {
            ++i;
        }
    }
}

} // namespace

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

void Engine::Tick(float realDeltaSeconds) {
    runtime::State& st = runtime::Get();
    float realDt = std::max(0.0f, realDeltaSeconds);
    ++Time::frameCount;
    Time::unscaledDeltaTime = realDt;
    Time::unscaledTime += realDt;
    Time::realtimeSinceStartup += realDt;
    // An application without the focus, or a game the player paused, passes
    // no game time; the time scale the game set is left alone for the return.
    float scale = Application::HasFocus() && !Time::paused ? std::max(0.0f, Time::timeScale) : 0.0f;
    // The cap comes before the scale: with a maximum of 0.1, a hitch of 0.5 seconds at scale 2
    // passes 0.2 seconds of game time.
    float gameDt = std::min(realDt, Time::maximumDeltaTime) * scale;
    Time::deltaTime = gameDt;
    Time::time += gameDt;
    // The simulated wall clock follows real frame time (the system one runs by itself).
    if (WallClock::IsSimulated()) {
        WallClock::AdvanceSimulated(realDt);
    }

    // 1. Worker continuations, then input.
    MainThread::Drain();
    // Subsystems are walked by index: one may register on first use, from
    // inside another's phase (a tween started by an input callback).
    for (size_t si = 0; si < st.subsystems.size(); ++si) {
        Subsystem* s = st.subsystems[si];
        s->PollInput();
    }

    // 2. Fixed steps.
    if (scale > 0.0f) {
        st.fixedAccumulator += gameDt;
        const double step = Time::fixedDeltaTime;
        // Time short of a full step is carried over: with a step of 0.02, a frame of 0.05 runs two
        // steps and keeps 0.01. The slack lets a sum just under a step count as one.
        while (st.fixedAccumulator + 1e-7 >= step) {
            st.fixedAccumulator -= step;
            Time::fixedTime += step;
            ++Time::fixedStepCount;
            Time::inFixedTimeStep = true;
            // Hooks read the same deltaTime in both kinds of update, so it holds the fixed step
            // here and gets the frame's value back below.
            Time::deltaTime = Time::fixedDeltaTime;
            RunPass(Pass::Fixed);
            for (size_t si = 0; si < st.subsystems.size(); ++si) {
                Subsystem* s = st.subsystems[si];
                s->FixedStep(Time::fixedDeltaTime);
            }
            // Comes after the subsystems' step, so routines waiting on it see its results.
            ResumeWaiting(true, false);
            Time::inFixedTimeStep = false;
            Time::deltaTime = gameDt;
        }
    }

    // 3. Start, then Update.
    RunStarts();
    RunPass(Pass::Update);

    // 4. Routines waiting on frames and clocks; asynchronous loads.
    ResumeWaiting(false, false);
    SceneManager::AdvanceAsync();

    // 5. Animators and tweens.
    for (size_t si = 0; si < st.subsystems.size(); ++si) {
        Subsystem* s = st.subsystems[si];
        s->Animate(gameDt, realDt);
    }

    // 6. LateUpdate, render, end of frame, destruction.
    RunPass(Pass::Late);
    for (size_t si = 0; si < st.subsystems.size(); ++si) {
        Subsystem* s = st.subsystems[si];
        s->Render();
    }
    // Runs before the frees, so these routines can still reach objects destroyed earlier in the
    // frame.
    ResumeWaiting(false, true);
    // Timed destroys come before the frees, so what they queue goes in this same frame.
    RunDelayedDestroys();
    runtime::FreePending();
    SceneManager::FinishUnloads();
    CompactRoutines();
    runtime::TidyUpdateList();
}

void Engine::AddSubsystem(Subsystem* subsystem) {
    auto& subs = runtime::Get().subsystems;
    // Null and repeated registrations are ignored. The order of registration is the order in which
    // subsystems are called within each phase.
    if (subsystem && std::find(subs.begin(), subs.end(), subsystem) == subs.end()) {
        subs.push_back(subsystem);
    }
}

void Engine::RemoveSubsystem(Subsystem* subsystem) {
    auto& subs = runtime::Get().subsystems;
    subs.erase(std::remove(subs.begin(), subs.end(), subsystem), subs.end());
}

void Engine::Reset() {
    runtime::State& st = runtime::Get();
    runtime::ClearRoutines();
    SceneManager::Reset();
    // Taking the scenes down may run hooks that start routines, so they are cleared a second time.
    runtime::ClearRoutines();
    // The scenes must be gone first: a behaviour's destructor still looks itself up in this list.
    // The serial counters are left running, so earlier numbers do not come round again.
    st.updateList.clear();
    st.updateListDirty = false;
    st.sortedCount = 0;
    st.tidyScratch.clear();
    for (auto& entries : st.passEntries) {
        entries.clear();
    }
    st.passEntriesStale = true;
    st.mayHaveUnstarted = false;
    st.passDepth = 0;
    st.pendingWake.clear();
    st.delayedDestroy.clear();
    st.pendingFree.clear();
    st.pendingComponentFree.clear();
    st.buildDepth = 0;
    st.buildingScenes.clear();
    st.fixedAccumulator = 0.0;
    // Subsystems stay registered through a reset and only drop their contents.
    for (size_t si = 0; si < st.subsystems.size(); ++si) {
        Subsystem* s = st.subsystems[si];
        s->Clear();
    }
    Time::Reset();
    WallClock::Reset();
    Application::Reset();
    MainThread::Clear();
    Resources::Clear();
}

int Engine::ActiveBehaviourCount() const {
    const auto& l = runtime::Get().updateList;
    // Holes left by disabled behaviours are not counted, so the answer is right even before a
    // tidy.
    return static_cast<int>(std::count_if(l.begin(), l.end(), [](const Behaviour* b) { return b != nullptr; }));
}

int64_t Engine::frame() const { return Time::frameCount; }

} // namespace engine
