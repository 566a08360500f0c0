/*
 * Runs tweens from a pool of records named by index and generation. Each Animate call steps the
 * playing roots in active_: StepRoot turns the frame's time into a loop number and a position, and
 * Goto applies them, for a sequence by moving its timeline over the children. User callbacks may
 * kill tweens at any of these points, so the stepping code checks Alive before it goes on. While
 * busy_ is above zero a kill only marks records; Collect later drops them from active_ and returns
 * them to free_.
 */
#include "engine/tween/tween_system.hpp"

#include "engine/animation/motion_subsystems.hpp"
#include "engine/log.hpp"
#include "engine/tween/tween_values.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

namespace {
// In seconds; a remaining delay of this size or less counts as over.
constexpr float DELAY_TOLERANCE = 1e-5f;
} // namespace

using detail::SequenceItem;
using detail::TweenCore;
using detail::TweenKind;
using detail::TweenValues;

namespace {

// Marks a call that may fire callbacks; records are only recycled outside
// all of them, so a callback never sees its own record reused.
struct BusyScope {
    // The counter is held by reference, so scopes nest, and early returns and exceptions bring it
    // down again too.
    explicit BusyScope(int& depth) : d(depth) { ++d; }
    ~BusyScope() { --d; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    int& d;
};

} // namespace

TweenSystem& TweenSystem::Instance() {
    static TweenSystem system;
    MotionSubsystems::EnsureRegistered();
    return system;
}

TweenSystem::~TweenSystem() = default;

// An exception ends here as a log entry, so one failing callback stops neither the other tweens
// nor the bookkeeping after the call. Callers still have to check that the tween lives, since the
// callback may have killed it.
void TweenSystem::Invoke(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Exception("Tween callback failed with an unknown exception");
    }
}

// ---------------------------------------------------------------- records

uint32_t TweenSystem::Allocate() {
    // Takes the most recently freed record and grows the pool only when none is free. Each record
    // is its own allocation, so a TweenCore reference held across a callback stays valid even if
    // that callback creates tweens and pool_ grows.
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.push_back(std::make_unique<TweenCore>());
    }
    Core(index).inUse = true;
    return index;
}

Tween TweenSystem::Create(TweenKind kind, float duration) {
    const uint32_t index = Allocate();
    TweenCore& c = Core(index);
    c.kind = kind;
    // Negative, infinite and NaN durations become 0, which makes the tween complete in its first
    // step after the delay.
    c.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    c.ease = defaultEase;
    c.autoKill = defaultAutoKill;
    c.loopType = defaultLoopType;
    c.playing = true;
    // A new tween begins as a playing root; SequenceInsert may give it a parent later.
    active_.push_back(index);
    return Tween(index, c.generation);
}

// The duration starts at 0 and grows as tweens, intervals and callbacks are added.
Sequence TweenSystem::CreateSequence() {
    Tween t = Create(TweenKind::Sequence, 0.0f);
    Core(t.index_).ease = Ease::Linear; // a sequence's timeline runs evenly unless told otherwise
    return Sequence(t.index_, t.generation_);
}

// Gives null for a default, stale or killed handle, which is how the public calls come to ignore
// such handles. The generation tells a reused record from the old one: a handle made at generation
// 5 no longer matches once a kill has moved the record to 6.
TweenCore* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= pool_.size()) {
        return nullptr;
    }
    TweenCore& c = Core(index);
    if (!c.inUse || c.killed || c.generation != generation) {
        return nullptr;
    }
    return &c;
}

TweenCore* TweenSystem::Resolve(const Tween& handle) {
    return Resolve(handle.index_, handle.generation_);
}

// Callers read the generation before they run a callback and pass it here afterwards. A kill in
// between has raised the counter, so the answer is false even if the index is still valid.
bool TweenSystem::Alive(uint32_t index, uint32_t generation) const {
    if (index >= pool_.size()) {
        return false;
    }
    const TweenCore& c = Core(index);
    return c.inUse && !c.killed && c.generation == generation;
}

// Recurses through nested sequences, so a single destroyed target makes the whole tree count as
// dead. Children that were killed on their own are left out, since they will not be played again.
bool TweenSystem::TargetsAlive(const TweenCore& c) const {
    if (OwnTargetGone(c)) {
        return false;
    }
    if (c.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : c.items) {
            if (item.isCallback) {
                continue;
            }
            const TweenCore& child = Core(item.index);
            if (!child.killed && !TargetsAlive(child)) {
                return false;
            }
        }
    }
    return true;
}

// A null target alone proves nothing, as a tween may never have had one; hasTarget tells the two
// cases apart. Transform kinds need their transform whether or not a target was set.
bool TweenSystem::OwnTargetGone(const TweenCore& c) const {
    return (c.hasTarget && !c.target) || (c.IsTransformKind() && !c.transform);
}

void TweenSystem::KillTreeQuietly(uint32_t index) {
    // Destroyed mid-step (by another tween's callback): the whole tree ends
    // quietly, before any getter or setter could reach the dead object.
    while (Core(index).parent >= 0) {
        // Without the climb only this tween's own subtree would be marked, and the sequence around
        // it would play on.
        index = static_cast<uint32_t>(Core(index).parent);
    }
    KillCore(index, false);
}

// Ends a tween and everything nested in it without freeing anything: the records and their
// callbacks stay readable, which KillCore needs to call onKill afterwards. The early return keeps
// a child that was killed before from having its generation raised twice.
void TweenSystem::MarkKilled(uint32_t index) {
    TweenCore& c = Core(index);
    if (c.killed) {
        return;
    }
    c.killed = true;
    c.playing = false;
    // After the largest value the counter wraps to 0, which handles use for "no tween", so it
    // moves on to 1.
    if (++c.generation == 0) {
        c.generation = 1;
    }
    if (c.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : c.items) {
            if (!item.isCallback) {
                MarkKilled(item.index);
            }
        }
    }
}

void TweenSystem::KillCore(uint32_t index, bool fireOnKill) {
    TweenCore& c = Core(index);
    if (!c.inUse || c.killed) {
        return;
    }
    // Marking comes before the callback: a Kill on the same tween from inside onKill finds it dead
    // already, so the callback cannot fire twice.
    MarkKilled(index);
    // A nested tween keeps its record until its sequence goes, since the
    // sequence's timeline still names it.
    if (c.parent < 0) {
        pendingFree_.push_back(index);
        needsCollect_ = true;
    }
    if (fireOnKill) {
        // Only this tween's own onKill runs; the children of a killed sequence end without theirs.
        // The scope has to close before Collect below, which does nothing while busy_ is above
        // zero.
        BusyScope busy(busy_);
        Invoke(c.onKill);
    }
    Collect();
}

// Frees the children first, because Reset empties the item list that names them. The inUse check
// stops a second visit from putting the same index on free_ twice, which would hand one record to
// two tweens.
void TweenSystem::FreeTree(uint32_t index) {
    TweenCore& c = Core(index);
    if (!c.inUse) {
        return;
    }
    if (c.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : c.items) {
            if (!item.isCallback) {
                FreeTree(item.index);
            }
        }
    }
    c.Reset();
    free_.push_back(index);
}

// Recycles killed trees, but only when no call that may run callbacks is open. Otherwise
// needsCollect_ stays set and a later call does the work.
void TweenSystem::Collect() {
    if (!needsCollect_ || busy_ > 0) {
        return;
    }
    // The remaining entries keep their relative order, so roots go on being stepped in the order
    // they were created. Tweens that now have a parent leave the list too, but their records stay
    // in use.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](uint32_t i) {
                                     const TweenCore& c = Core(i);
                                     return !c.inUse || c.killed || c.parent >= 0;
                                 }),
                  active_.end());
    // Only roots are queued here; FreeTree reaches nested tweens through the timelines.
    for (uint32_t index : pendingFree_) {
        FreeTree(index);
    }
    pendingFree_.clear();
    needsCollect_ = false;
}

// Ends all tweens without calling onKill and restores the defaults. Roots that were killed earlier
// are already queued, and children are marked through their root. Called from inside a callback,
// the records are recycled only after the outer call has finished.
void TweenSystem::Clear() {
    for (uint32_t i = 0; i < pool_.size(); ++i) {
        TweenCore& c = Core(i);
        if (c.inUse && c.parent < 0 && !c.killed) {
            MarkKilled(i);
            pendingFree_.push_back(i);
        }
    }
    needsCollect_ = true;
    Collect();
    defaultEase = Ease::OutQuad;
    defaultAutoKill = true;
    defaultLoopType = LoopType::Restart;
    TweenValues::SeedShakes(0);
}

// ---------------------------------------------------------------- stepping

void TweenSystem::Animate(float deltaTime, float unscaledDeltaTime) {
    Collect();
    {
        BusyScope busy(busy_);
        // The count is fixed before the loop, so a tween created by a callback gets its first step
        // in the next Animate. Indexing is needed because such a creation may reallocate active_.
        const size_t n = active_.size();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t index = active_[i];
            const TweenCore& c = Core(index);
            // Tested for each tween when its turn comes, since the callback of an earlier one may
            // have killed, paused or completed it, or put it into a sequence.
            if (!c.inUse || c.killed || c.parent >= 0 || !c.playing || c.complete) {
                continue;
            }
            // The clock is chosen per root. Children follow their sequence's timeline, and their
            // own ignoreTimeScale is not consulted.
            StepRoot(index, c.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
        }
    }
    Collect();
}

// Prepares a tween at the moment it first plays, after its delay. A sequence also gets its items
// sorted here, which is why it takes no new items once started.
void TweenSystem::StartupCore(uint32_t index) {
    TweenCore& c = Core(index);
    c.started = true;
    TweenValues::Startup(c);
    if (c.kind == TweenKind::Sequence) {
        // Insertion sort: timelines are short and this must not allocate.
        auto& items = c.items;
        // Sorted by start time, then by insertion order: a callback added at 1.0 before a tween at
        // 1.0 stays ahead of it. RunTimeline depends on this, as it stops at the first item that
        // starts too late.
        for (size_t i = 1; i < items.size(); ++i) {
            SequenceItem key = items[i];
            size_t j = i;
            while (j > 0 && (items[j - 1].start > key.start ||
                             (items[j - 1].start == key.start && items[j - 1].order > key.order))) {
                items[j] = items[j - 1];
                --j;
            }
            items[j] = key;
        }
        c.sequenceTime = 0.0f;
    }
}

// Advances one root by dt: waits out the delay, starts the tween if needed, works out the new loop
// and position and passes them to Goto. A tween that completes is then killed, or paused at its
// end when auto-kill is off.
void TweenSystem::StepRoot(uint32_t index, float dt) {
    TweenCore& c = Core(index);
    const uint32_t gen = c.generation;
    if (!TargetsAlive(c)) {
        KillCore(index, false);
        return;
    }
    if (c.delayLeft > 0.0f) {
        c.delayLeft -= dt;
        // Frames of 1/60 s summed in floats fall a hair short of whole
        // delays; the tolerance keeps a 0.75 s delay at 45 frames, not 46.
        if (c.delayLeft > DELAY_TOLERANCE) {
            return;
        }
        // Time beyond the delay counts towards the tween: with 0.010 s left and a step of 0.016 s
        // it begins with 0.006 s. When the tolerance ended the delay slightly early the value is
        // negative and becomes 0.
        dt = std::max(0.0f, -c.delayLeft);
        c.delayLeft = 0.0f;
    }
    if (!c.started) {
        StartupCore(index);
        Invoke(c.onStart);
        // onStart may have killed or paused the tween. When paused, it stays at its start and this
        // step's time is not applied.
        if (!Alive(index, gen) || !c.playing) {
            return;
        }
    }
    int loop = c.completedLoops;
    float pos = c.position + dt;
    bool done = false;
    // Kept apart to avoid dividing by zero. With 3 loops the tween goes straight to loop 2 and
    // completes; an endless one completes in the loop it is in.
    if (c.duration <= 0.0f) {
        done = true;
        loop = c.loops < 0 ? loop : std::max(0, c.loops - 1);
        pos = 0.0f;
    } else if (pos >= c.duration) {
        // A long step can cross several loops. With a duration of 0.5, pos 1.2 in loop 0 crosses
        // 2: a tween of 3 loops continues in loop 2 at 0.2, while one of 2 loops stops in loop 1
        // at 0.5 and is done.
        const double crossed = std::floor(static_cast<double>(pos) / c.duration);
        if (c.loops >= 0 && static_cast<double>(loop) + crossed >= c.loops) {
            loop = c.loops - 1;
            pos = c.duration;
            done = true;
        } else {
            loop += static_cast<int>(crossed);
            pos = std::clamp(static_cast<float>(pos - crossed * c.duration), 0.0f, c.duration);
        }
    }
    if (!Goto(index, loop, pos, done, true)) {
        return;
    }
    // Tests c.complete and not done, because onComplete may have restarted the tween; it then has
    // to play on, neither killed nor paused.
    if (Alive(index, gen) && c.complete) {
        if (c.autoKill) {
            KillCore(index, true);
        } else {
            c.playing = false;
        }
    }
}

// Places a tween at a loop and position: writes the value, updates the counters, then fires
// onUpdate, onStepComplete and onComplete in that order. False means the tween died on the way and
// the caller must stop working on it.
bool TweenSystem::Goto(uint32_t index, int loop, float position, bool completeNow, bool fireCallbacks) {
    TweenCore& c = Core(index);
    if (c.kind == TweenKind::Sequence) {
        return GotoSequence(index, loop, position, completeNow, fireCallbacks);
    }
    const uint32_t gen = c.generation;
    if (OwnTargetGone(c)) {
        KillTreeQuietly(index);
        return false;
    }
    // An exception from a setter is logged and the tween still advances, so a failing setter
    // cannot keep it from reaching its end.
    try {
        TweenValues::Apply(c, loop, position);
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween setter failed: ") + e.what());
    } catch (...) {
        Log::Exception("Tween setter failed with an unknown exception");
    }
    const int previousLoops = c.completedLoops;
    // `loop` counts from 0, so completing loop 2 of a three-loop tween gives 3 completed loops.
    c.completedLoops = completeNow ? loop + 1 : loop;
    c.position = position;
    if (!completeNow) {
        c.complete = false;
    }
    if (fireCallbacks) {
        Invoke(c.onUpdate);
        if (!Alive(index, gen)) {
            return false;
        }
        // One call for each loop end passed: going from 1 to 3 completed loops fires twice, and
        // going backwards fires nothing.
        for (int i = previousLoops; i < c.completedLoops; ++i) {
            Invoke(c.onStepComplete);
            if (!Alive(index, gen)) {
                return false;
            }
        }
    }
    // The flag is set before the callback, so a Complete() from inside onComplete returns at once,
    // and a tween that is already complete does not report it again.
    if (completeNow && !c.complete) {
        c.complete = true;
        if (fireCallbacks) {
            Invoke(c.onComplete);
            if (!Alive(index, gen)) {
                return false;
            }
        }
    }
    return true;
}

// Turns a position in a loop into a time on the timeline, by mirroring odd yoyo loops and then
// easing. With a linear sequence of 4 s, position 1 gives 1 in loop 0 and 3 in loop 1.
float TweenSystem::SequenceLocalTime(const TweenCore& c, int loop, float position) const {
    if (c.duration <= 0.0f) {
        return 0.0f;
    }
    float raw = std::clamp(position, 0.0f, c.duration);
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) {
        raw = c.duration - raw;
    }
    // Returning the time as it is spares the division and multiplication, whose rounding could
    // miss an item that starts or ends exactly there.
    if (c.ease == Ease::Linear && !c.useCurve && !c.easeFunction) {
        return raw;
    }
    return c.duration * TweenValues::EaseAt(c, raw / c.duration);
}

// Clears progress only and writes no values, so the children must already be where the next pass
// begins. They stay started and keep the start values they have.
void TweenSystem::ResetChildren(uint32_t index) {
    TweenCore& c = Core(index);
    for (SequenceItem& item : c.items) {
        item.done = false;
        if (item.isCallback) {
            continue;
        }
        TweenCore& child = Core(item.index);
        child.complete = false;
        child.completedLoops = 0;
        child.position = 0.0f;
        if (child.kind == TweenKind::Sequence) {
            ResetChildren(item.index);
            child.sequenceTime = 0.0f;
        }
    }
}

void TweenSystem::BeginSequenceLoop(uint32_t index, int loop) {
    TweenCore& c = Core(index);
    if (c.loopType == LoopType::Yoyo) {
        // An odd pass needs no preparation, as it runs back from where the forward pass ended.
        // Before an even pass the backward pass has restored the values, and only the progress
        // marks need clearing so that items play again.
        if (loop % 2 == 0) { // a forward pass starts from the beginning again
            ResetChildren(index);
            c.sequenceTime = 0.0f;
        }
        return;
    }
    // Restart (and Incremental, which a timeline plays as Restart): rewind the
    // children, last first, so each is back at its start value.
    RunTimeline(index, 0.0f, false);
    // Has to follow the rewind: GotoChild looks at a child's progress to decide whether it needs
    // putting back, and after the reset it would find none.
    ResetChildren(index);
    c.sequenceTime = 0.0f;
}

// Moves a sequence to a loop and position and plays what lies between. It finishes the timeline of
// the old loop, opens the following ones, runs the last one up to `position`, and then does the
// same bookkeeping as Goto.
bool TweenSystem::GotoSequence(uint32_t index, int loop, float position, bool completeNow,
                               bool fireCallbacks) {
    TweenCore& c = Core(index);
    const uint32_t gen = c.generation;
    // A completed sequence counts one loop more than its last loop number; the minimum brings it
    // back, so completedLoops 3 with loop 2 gives 2 and opens no new loop.
    const int previousLoop = std::min(c.completedLoops, std::max(0, loop));
    if (loop > previousLoop) {
        // Plays the rest of the old loop first; otherwise items between the current time and the
        // loop's end would be passed over.
        if (!RunTimeline(index, SequenceLocalTime(c, previousLoop, c.duration), fireCallbacks)) {
            return false;
        }
        int current = previousLoop;
        while (current < loop) {
            ++current;
            // Limits the work after a very long step. From loop 0 to loop 10, current becomes 1
            // and then jumps by 8 to 9, so only loops 9 and 10 are opened. The even jump keeps
            // yoyo passes in the right direction. Timeline callbacks in the skipped loops do not
            // fire, though onStepComplete below still counts those loops.
            if (loop - current > 2) {
                current += ((loop - current - 1) / 2) * 2; // skip whole pairs, keeping the direction
            }
            BeginSequenceLoop(index, current);
            if (current < loop &&
                !RunTimeline(index, SequenceLocalTime(c, current, c.duration), fireCallbacks)) {
                return false;
            }
        }
    }
    if (!RunTimeline(index, SequenceLocalTime(c, loop, position), fireCallbacks)) {
        return false;
    }
    const int previousLoops = c.completedLoops;
    c.completedLoops = completeNow ? loop + 1 : loop;
    c.position = position;
    if (!completeNow) {
        c.complete = false;
    }
    if (fireCallbacks) {
        Invoke(c.onUpdate);
        if (!Alive(index, gen)) {
            return false;
        }
        for (int i = previousLoops; i < c.completedLoops; ++i) {
            Invoke(c.onStepComplete);
            if (!Alive(index, gen)) {
                return false;
            }
        }
    }
    if (completeNow && !c.complete) {
        c.complete = true;
        if (fireCallbacks) {
            Invoke(c.onComplete);
            if (!Alive(index, gen)) {
                return false;
            }
        }
    }
    return true;
}

// Moves the timeline from sequenceTime to `to`, visiting items in start order when going forward
// and in reverse when going back. Going back, the earliest child writes last, so a value shared by
// several children ends at the earliest one's state. Returns false if the sequence died meanwhile.
bool TweenSystem::RunTimeline(uint32_t index, float to, bool fireCallbacks) {
    TweenCore& c = Core(index);
    const uint32_t gen = c.generation;
    const float from = c.sequenceTime;
    // Standing still counts as forward, so items that start at 0 are reached by a first run from 0
    // to 0.
    if (to >= from) {
        for (size_t i = 0; i < c.items.size(); ++i) {
            SequenceItem& item = c.items[i];
            if (item.done) {
                continue;
            }
            if (item.start > to) {
                break;
            }
            if (item.isCallback) {
                // Marked before the call, so completing the sequence from inside the callback does
                // not call it again in the same loop.
                item.done = true;
                if (fireCallbacks) {
                    Invoke(c.callbacks[item.index]);
                    if (!Alive(index, gen)) {
                        return false;
                    }
                }
                continue;
            }
            // A child killed on its own stays in the timeline and leaves its stretch of time
            // empty.
            if (Core(item.index).killed) {
                item.done = true;
                continue;
            }
            const bool finished = GotoChild(item.index, to - item.start, fireCallbacks, index, gen);
            if (!Alive(index, gen)) {
                return false;
            }
            if (finished) {
                item.done = true;
            }
        }
    } else {
        for (size_t i = c.items.size(); i-- > 0;) {
            const SequenceItem& item = c.items[i];
            // Going back from 3 to 1, a child at 4 to 5 was never reached and one at 0 to 0.5
            // keeps its end value, so both are skipped; one at 1 to 2 returns to its start.
            // Timeline callbacks do not fire on the way back.
            if (item.isCallback || item.start > from || item.end < to || Core(item.index).killed) {
                continue;
            }
            GotoChild(item.index, std::max(0.0f, to - item.start), false, index, gen);
            if (!Alive(index, gen)) {
                return false;
            }
        }
    }
    c.sequenceTime = to;
    return true;
}

// Places a child at a time counted from the start of its item, delay included. True tells
// RunTimeline that the item needs no more visits in this pass. The root arguments name the calling
// sequence, which onStart could have killed.
bool TweenSystem::GotoChild(uint32_t childIndex, float local, bool fireCallbacks, uint32_t rootIndex,
                            uint32_t rootGeneration) {
    TweenCore& child = Core(childIndex);
    // An endless child plays once, matching the span SequenceInsert reserved for it.
    const int total = child.loops < 0 ? 1 : std::max(1, child.loops);
    local -= child.delay;
    if (local < 0.0f) {
        // Before its slot: only a child already played (a backward pass)
        // needs putting back at its start.
        if (child.started && (child.completedLoops > 0 || child.position > 0.0f || child.complete)) {
            Goto(childIndex, 0, 0.0f, false, false);
        }
        return false;
    }
    if (OwnTargetGone(child)) {
        KillTreeQuietly(childIndex);
        return true;
    }
    if (!child.started) {
        StartupCore(childIndex);
        if (fireCallbacks) {
            Invoke(child.onStart);
            if (!Alive(rootIndex, rootGeneration) || child.killed) {
                return true;
            }
        }
    }
    int loop;
    float pos;
    bool finished;
    if (child.duration <= 0.0f) {
        loop = total - 1;
        pos = 0.0f;
        finished = true;
    } else {
        // With a duration of 1 and 2 loops, 1.25 gives loop 1 at 0.25, unfinished. A time of 2
        // gives whole = 2, which is held at the end of loop 1 and counts as finished.
        const float whole = std::floor(local / child.duration);
        if (whole >= static_cast<float>(total)) {
            loop = total - 1;
            pos = child.duration;
            finished = true;
        } else {
            loop = static_cast<int>(whole);
            pos = std::clamp(local - whole * child.duration, 0.0f, child.duration);
            finished = false;
        }
    }
    // The result can be ignored: RunTimeline checks the sequence itself next, and passes over a
    // killed child on its next visit.
    Goto(childIndex, loop, pos, finished, fireCallbacks);
    return finished;
}

// ---------------------------------------------------------------- control

void TweenSystem::CompleteCore(uint32_t index, bool fireCallbacks) {
    // Jumps to the final state, starting the tween first if it has not played yet and dropping any
    // delay still left. Afterwards it is killed or paused as after a normal finish.
    TweenCore& c = Core(index);
    const uint32_t gen = c.generation;
    if (c.complete || c.killed) {
        return;
    }
    if (!TargetsAlive(c)) {
        KillCore(index, false);
        return;
    }
    {
        BusyScope busy(busy_);
        if (!c.started) {
            c.delayLeft = 0.0f;
            StartupCore(index);
            if (fireCallbacks) {
                Invoke(c.onStart);
                if (!Alive(index, gen)) {
                    return;
                }
            }
        }
        // An endless tween has no last loop, so it completes at the end of the one it is in.
        const int finalLoop = c.loops < 0 ? c.completedLoops : std::max(0, c.loops - 1);
        if (!Goto(index, finalLoop, c.duration, true, fireCallbacks)) {
            return;
        }
        // onComplete may have restarted the tween, which clears the flag; it then keeps playing.
        if (!Alive(index, gen) || !c.complete) {
            return;
        }
        if (!c.autoKill) {
            c.playing = false;
            return;
        }
    }
    // Called after the scope has closed, so the record can be recycled at once unless an outer
    // call is still busy.
    KillCore(index, true);
}

void TweenSystem::Kill(const Tween& handle, bool complete) {
    TweenCore* c = Resolve(handle);
    if (!c) {
        return;
    }
    // A nested tween is not completed first, since its position belongs to the sequence; it is
    // only killed.
    if (complete && c->parent < 0) {
        CompleteCore(handle.index_, true);
    }
    // With auto-kill on, completing has already killed the tween and the handle is stale. This
    // check keeps onKill from firing a second time.
    if (Resolve(handle)) {
        KillCore(handle.index_, true);
    }
}

void TweenSystem::Complete(const Tween& handle) {
    TweenCore* c = Resolve(handle);
    if (!c) {
        return;
    }
    if (c->parent >= 0) {
        Log::Warning("Tween: a tween inside a sequence completes with its sequence");
        return;
    }
    CompleteCore(handle.index_, true);
}

// Puts the values back and clears the progress, but leaves the tween started: the next run uses
// the start values it already has and does not fire onStart again. A tween that has not started
// yet only gets its delay and playing flag set.
void TweenSystem::Restart(const Tween& handle, bool includeDelay) {
    TweenCore* c = Resolve(handle);
    if (!c || c->parent >= 0) {
        return;
    }
    if (c->started) {
        BusyScope busy(busy_);
        if (c->kind == TweenKind::Sequence) {
            RunTimeline(handle.index_, 0.0f, false);
            ResetChildren(handle.index_);
        } else if (TargetsAlive(*c)) {
            TweenValues::Apply(*c, 0, 0.0f);
        }
        c->completedLoops = 0;
        c->position = 0.0f;
        c->complete = false;
    }
    c->delayLeft = includeDelay ? c->delay : 0.0f;
    c->playing = true;
}

void TweenSystem::Rewind(const Tween& handle) {
    Restart(handle, true);
    // Looked up again, because rewinding a sequence kills it when a child's target has been
    // destroyed.
    if (TweenCore* c = Resolve(handle)) {
        c->playing = false;
    }
}

void TweenSystem::SetDelay(const Tween& handle, float seconds) {
    TweenCore* c = Resolve(handle);
    if (!c || c->started) {
        return;
    }
    if (c->parent >= 0) {
        Log::Warning("Tween: the delay of a tween inside a sequence is fixed when it is added");
        return;
    }
    c->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // StepRoot counts delayLeft down, while delay keeps the full length for a restart. A call made
    // during the wait begins the wait anew.
    c->delayLeft = c->delay;
}

void TweenSystem::MakeFrom(const Tween& handle, bool relative) {
    TweenCore* c = Resolve(handle);
    if (!c) {
        return;
    }
    if (c->started) {
        Log::Warning("Tween: From has no effect once the tween has started");
        return;
    }
    // With the target gone there is no value to read or write; the next step ends the tween.
    if (!TargetsAlive(*c)) {
        return;
    }
    if (!TweenValues::MakeFrom(*c, relative)) {
        Log::Warning("Tween: this kind of tween cannot play From");
    }
}

// ---------------------------------------------------------------- sequences

void TweenSystem::SequenceInsert(const Sequence& seq, const Tween& child, float at, bool join, bool prepend) {
    // Puts a root tween under a sequence. The checks come first, so a refused call changes neither
    // of them. For the place, prepend goes before join and join before `at`; a negative or NaN
    // `at` appends at the end.
    TweenCore* s = Resolve(seq);
    if (!s || s->kind != TweenKind::Sequence) {
        return;
    }
    if (s->started) {
        Log::Warning("Tween: a sequence cannot take new tweens once it has started");
        return;
    }
    TweenCore* ch = Resolve(child);
    if (!ch) {
        Log::Warning("Tween: cannot add a tween that no longer exists to a sequence");
        return;
    }
    if (child.index_ == seq.index_) {
        Log::Warning("Tween: a sequence cannot contain itself");
        return;
    }
    if (ch->parent >= 0) {
        Log::Warning("Tween: the tween is already inside a sequence");
        return;
    }
    if (ch->started) {
        Log::Warning("Tween: a tween that has already started cannot join a sequence");
        return;
    }
    // Walks up from the sequence to its root. If the child were found there, adding it would close
    // a circle, and recursive walks such as MarkKilled's and TargetsAlive's might not end.
    for (int32_t p = s->parent; p >= 0; p = Core(static_cast<uint32_t>(p)).parent) {
        if (static_cast<uint32_t>(p) == child.index_) {
            Log::Warning("Tween: a sequence cannot contain a sequence that holds it");
            return;
        }
    }
    if (ch->loops < 0) {
        Log::Warning("Tween: an endless tween inside a sequence plays one loop");
    }
    const float loops = static_cast<float>(ch->loops < 0 ? 1 : std::max(1, ch->loops));
    // The whole time the child takes up: a delay of 0.5 and 2 loops of 1 s make 2.5. It is worked
    // out once, from the child's settings at this moment.
    const float span = ch->delay + ch->duration * loops;
    float start;
    if (prepend) {
        // Everything moves back to make room: prepending 2 s to a single item at 0 to 1 leaves
        // that item at 2 to 3 and the sequence 3 s long.
        for (SequenceItem& item : s->items) {
            item.start += span;
            item.end += span;
        }
        s->duration += span;
        start = 0.0f;
    } else if (join) {
        start = s->lastInsertStart;
    } else if (at >= 0.0f) {
        start = at;
    } else {
        start = s->duration;
    }
    SequenceItem item;
    item.start = start;
    item.end = start + span;
    item.index = child.index_;
    item.order = static_cast<uint32_t>(s->items.size());
    s->items.push_back(item);
    s->lastInsertStart = start;
    // A child placed early may end before the others do, so the length only ever grows.
    s->duration = std::max(s->duration, item.end);
    ch->parent = static_cast<int32_t>(seq.index_);
    ch->playing = true;
    // The delay is part of the item's span now and GotoChild subtracts it, so nothing may be left
    // to count down.
    ch->delayLeft = 0.0f;
    needsCollect_ = true; // leaves the root list at the next collection
}

void TweenSystem::SequenceInterval(const Sequence& seq, float seconds, bool prepend) {
    TweenCore* s = Resolve(seq);
    if (!s || s->kind != TweenKind::Sequence) {
        return;
    }
    if (s->started) {
        Log::Warning("Tween: a sequence cannot change once it has started");
        return;
    }
    seconds = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    if (prepend) {
        for (SequenceItem& item : s->items) {
            item.start += seconds;
            item.end += seconds;
        }
        // Moves along with the items, so that a later Join still lines up with the same tween.
        s->lastInsertStart += seconds;
    }
    // An interval has no item of its own; the longer duration alone makes the next appended tween
    // start later.
    s->duration += seconds;
}

// Adds a callback as an item without length, at the end when `at` is negative. lastInsertStart
// stays as it is, so a Join after it still starts with the tween added last.
void TweenSystem::SequenceCallback(const Sequence& seq, float at, std::function<void()> callback) {
    TweenCore* s = Resolve(seq);
    if (!s || s->kind != TweenKind::Sequence) {
        return;
    }
    if (s->started) {
        Log::Warning("Tween: a sequence cannot change once it has started");
        return;
    }
    if (!(at >= 0.0f)) { // also catches NaN
        at = s->duration;
    }
    s->callbacks.push_back(std::move(callback));
    SequenceItem item;
    item.start = at;
    item.end = at;
    item.index = static_cast<uint32_t>(s->callbacks.size() - 1);
    item.order = static_cast<uint32_t>(s->items.size());
    item.isCallback = true;
    s->items.push_back(item);
    s->duration = std::max(s->duration, at);
}

// ---------------------------------------------------------------- queries

int TweenSystem::KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
    int count = 0;
    {
        // Holds back the Collect that follows each kill; compacting active_ here would shift
        // entries under the loop index.
        BusyScope busy(busy_);
        const size_t n = active_.size();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t index = active_[i];
            TweenCore& c = Core(index);
            if (!c.inUse || c.killed || c.parent >= 0 || !match(c)) {
                continue;
            }
            ++count;
            const uint32_t gen = c.generation;
            if (complete) {
                CompleteCore(index, true);
            }
            if (Alive(index, gen)) {
                KillCore(index, true);
            }
        }
    }
    Collect();
    return count;
}

// Counts the tweens that matched, including those whose target is gone and which are killed
// without completing.
int TweenSystem::CompleteWhere(const std::function<bool(const TweenCore&)>& match) {
    int count = 0;
    {
        BusyScope busy(busy_);
        const size_t n = active_.size();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t index = active_[i];
            TweenCore& c = Core(index);
            if (!c.inUse || c.killed || c.parent >= 0 || c.complete || !match(c)) {
                continue;
            }
            ++count;
            CompleteCore(index, true);
        }
    }
    Collect();
    return count;
}

// No callbacks of the tweens run here, so no scope is needed. `match` must not create tweens, as
// the loop holds iterators into active_.
int TweenSystem::PauseWhere(const std::function<bool(const TweenCore&)>& match, bool pause) {
    int count = 0;
    for (uint32_t index : active_) {
        TweenCore& c = Core(index);
        if (!c.inUse || c.killed || c.parent >= 0 || c.complete || !match(c)) {
            continue;
        }
        c.playing = !pause;
        ++count;
    }
    return count;
}

// With alsoPlaying set, paused and completed tweens do not count as a match.
bool TweenSystem::AnyWhere(const std::function<bool(const TweenCore&)>& match, bool alsoPlaying) const {
    for (uint32_t index : active_) {
        const TweenCore& c = Core(index);
        if (!c.inUse || c.killed || c.parent >= 0) {
            continue;
        }
        if (alsoPlaying && (!c.playing || c.complete)) {
            continue;
        }
        if (match(c)) {
            return true;
        }
    }
    return false;
}

// Tests each record because the list may hold killed or nested tweens until the next collection. A
// sequence counts as one, whatever it contains.
int TweenSystem::ActiveCount() const {
    int count = 0;
    for (uint32_t index : active_) {
        const TweenCore& c = Core(index);
        count += (c.inUse && !c.killed && c.parent < 0) ? 1 : 0;
    }
    return count;
}

// Tweens still waiting out their delay are included, since they are marked as playing.
int TweenSystem::PlayingCount() const {
    int count = 0;
    for (uint32_t index : active_) {
        const TweenCore& c = Core(index);
        count += (c.inUse && !c.killed && c.parent < 0 && c.playing && !c.complete) ? 1 : 0;
    }
    return count;
}

} // namespace engine
