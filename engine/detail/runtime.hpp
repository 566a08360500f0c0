#pragma once

// Engine-internal state shared by the runtime's translation units. Nothing
// outside engine/ includes this header.

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/subsystem.hpp"

#include <memory>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

struct RoutineState {
    uint64_t serial = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    coro::coroutine_handle<> leaf;
    RoutineWait wait;
    bool running = false;
    bool stopped = false;
    bool inUse = false;

    // Removes this routine from its owner's list.
    void DetachFromOwner();
};

namespace runtime {

struct DelayedDestroy {
    Ref<SceneObject> object;
    double at = 0.0;
};

struct PendingComponentFree {
    SceneObject* owner;
    Component* component;
};

struct State {
    // Room for a busy level's behaviours, routines and frees from the start
    // (and routine states made ahead), so that reaching a new peak of them
    // mid-play does not allocate.
    State();

    // Behaviours enabled and active, kept sorted by (executionOrder, enableSerial)
    // between passes; holes (nullptr) are compacted between passes.
    std::vector<Behaviour*> updateList;
    bool updateListDirty = false;
    // Leading entries of updateList known to be in order; the rest were
    // appended since the last tidy, in enable order.
    size_t sortedCount = 0;
    std::vector<Behaviour*> tidyScratch;
    int passDepth = 0;
    int64_t nextEnableSerial = 1;
    // For each pass (fixed, update, late), the updateList indices of the
    // started behaviours whose class has something for that pass, in update
    // order: most behaviours use one pass of the three, if any, so a pass
    // walks only these. Valid between tidies; rebuilt before a pass when a
    // tidy, a Start or a newly found empty hook made them stale.
    std::vector<int32_t> passEntries[3];
    bool passEntriesStale = true;
    // Set when a behaviour joins the update list, which may need its Start.
    bool mayHaveUnstarted = false;

    std::vector<std::unique_ptr<RoutineState>> routinePool;
    std::vector<RoutineState*> freeRoutines;
    std::vector<RoutineState*> routines;
    bool routinesHaveHoles = false;
    uint64_t nextRoutineSerial = 1;

    int buildDepth = 0;
    std::vector<Ref<Behaviour>> pendingWake;
    std::vector<Scene*> buildingScenes;

    std::vector<SceneObject*> pendingFree;
    std::vector<PendingComponentFree> pendingComponentFree;
    std::vector<DelayedDestroy> delayedDestroy;

    std::vector<Subsystem*> subsystems;
    double fixedAccumulator = 0.0;
    bool quitNotified = false;
};

State& Get();

void AddToUpdateList(Behaviour& b);
void RemoveFromUpdateList(Behaviour& b);
// Sorts and compacts the update list unless a pass is running.
void TidyUpdateList();
// Lists, per pass, the behaviours the pass has to call (see passEntries).
void RebuildPassEntries();

// Resumes a suspended routine; finishes it if it ended or was stopped.
void ResumeRoutine(RoutineState* state);
void FinishRoutine(RoutineState* state);
void ClearRoutines();

// Frees objects and components destroyed during the frame.
void FreePending();

} // namespace runtime
} // namespace engine
