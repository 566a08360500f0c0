/*
 * Carries behaviours through waking, enabling, disabling and destruction, and passes trigger,
 * application and frame-pass calls on to their hooks. The subtree walks first collect Refs and
 * only then run hooks, because a hook may activate, deactivate or destroy objects midway; each Ref
 * is looked up again before use. While a build is open, Activate queues behaviours in the shared
 * runtime state, and the outermost EndBuild wakes them. The flags awoken_ and enabledCalled_ pair
 * the hooks up and stop them from repeating.
 */
#include "engine/lifecycle.hpp"

#include "engine/behaviour.hpp"
#include "engine/detail/runtime.hpp"
#include "engine/scene_object.hpp"

#include <algorithm>
#include <deque>

namespace engine {

namespace {

// Reusable behaviour lists for the activation walks, one per nesting level
// (an OnEnable may activate another object), so pooled objects can be
// switched on and off without touching the heap once warm. A deque keeps the
// outer levels' lists in place while a deeper level is added.
class ScratchList {
public:
    // The outermost walk takes index 0 and raises depth_ to 1, so a walk started from one of its
    // hooks takes index 1 and leaves the outer list alone.
    ScratchList() {
        auto& levels = Levels();
        if (levels.size() <= static_cast<size_t>(depth_)) {
            levels.emplace_back();
        }
        list_ = &levels[static_cast<size_t>(depth_++)];
        list_->clear();
    }
    // Clearing drops the Refs as the walk ends instead of holding them until the next walk at this
    // depth. Lists must end in reverse order of creation, which scoped locals ensure.
    ~ScratchList() {
        list_->clear();
        --depth_;
    }
    // A copy would lower depth_ a second time for a single increment.
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<Ref<Behaviour>>& get() { return *list_; }

private:
    static std::deque<std::vector<Ref<Behaviour>>>& Levels() {
        static std::deque<std::vector<Ref<Behaviour>>> levels;
        return levels;
    }
    inline static int depth_ = 0;
    std::vector<Ref<Behaviour>>* list_;
};

// Behaviours of the subtree in pre-order (parents first).
void CollectPreOrder(SceneObject& o, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : o.components()) {
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->IsAlive()) {
            out.emplace_back(b);
        }
    }
    for (int i = 0; i < o.transform().childCount(); ++i) {
        Transform* t = o.transform().GetChild(i);
        if (t && t->gameObject().IsAlive()) {
            CollectPreOrder(t->gameObject(), out);
        }
    }
}

// Children first: for a parent P with a child C the list holds C's behaviours, then P's, so
// teardown reaches a child before its parent.
void CollectPostOrder(SceneObject& o, std::vector<Ref<Behaviour>>& out) {
    for (int i = 0; i < o.transform().childCount(); ++i) {
        Transform* t = o.transform().GetChild(i);
        if (t && t->gameObject().IsAlive()) {
            CollectPostOrder(t->gameObject(), out);
        }
    }
    for (const auto& c : o.components()) {
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->IsAlive()) {
            out.emplace_back(b);
        }
    }
}

} // namespace

void Lifecycle::TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
void Lifecycle::TriggerStay(Behaviour& b, Collider& other) { b.OnTriggerStay(other); }
void Lifecycle::TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }

void Lifecycle::ApplicationPause(Behaviour& b, bool paused) { b.OnApplicationPause(paused); }
void Lifecycle::ApplicationQuit(Behaviour& b) { b.OnApplicationQuit(); }

void Lifecycle::CallPass(Behaviour& b, int pass) {
    // Pass 0 maps to bit 1, pass 1 to bit 2 and any later pass 2 to bit 4.
    const unsigned bit = 1u << pass;
    if (b.unusedPasses_ & bit) {
        return;
    }
    switch (pass) {
    case 0: b.FixedUpdate(); break;
    case 1: b.Update(); break;
    default: b.LateUpdate(); break;
    }
    // The class turned out to leave this pass empty: drop it from the pass's list.
    if (b.unusedPasses_ & bit) {
        runtime::Get().passEntriesStale = true;
    }
}

void Lifecycle::CallStart(Behaviour& b) {
    // Set before the hook, so code reached from Start already sees the behaviour as started.
    b.started_ = true;
    runtime::Get().passEntriesStale = true;
    b.Start();
}

void Lifecycle::BeginBuild() { ++runtime::Get().buildDepth; }

bool Lifecycle::Building() { return runtime::Get().buildDepth > 0; }

void Lifecycle::EndBuild() {
    auto& st = runtime::Get();
    // With two nested builds the inner call takes the depth from 2 to 1 and returns; only the call
    // reaching 0 wakes anything.
    if (--st.buildDepth > 0) {
        return;
    }
    // Wake everything made during the build together, managers first.
    std::vector<Ref<Behaviour>> wake;
    // Emptying the shared queue first lets a hook run a build of its own without changing the list
    // being walked here.
    wake.swap(st.pendingWake);
    // Orders 5, -10 and 0 wake as -10, 0, 5; equal orders keep their queue order. An absent Ref
    // counts as 0 so the comparison stays consistent.
    std::stable_sort(wake.begin(), wake.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        const Behaviour* pa = a.Get();
        const Behaviour* pb = b.Get();
        return (pa ? pa->executionOrder() : 0) < (pb ? pb->executionOrder() : 0);
    });
    for (auto& r : wake) {
        Behaviour* b = r.Get();
        // An earlier wake may have destroyed or deactivated this one. If merely inactive, it keeps
        // its flags and a later Activate can still wake it.
        if (b && b->gameObject().activeInHierarchy()) {
            WakeBehaviour(*b);
        }
    }
}

void Lifecycle::WakeBehaviour(Behaviour& b) {
    Ref<Behaviour> keep(&b);
    if (!b.awoken_) {
        // Set before the call, so activation triggered from inside Awake cannot run Awake again.
        b.awoken_ = true;
        b.Awake();
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (keep && b.enabled_ && !b.enabledCalled_ && b.gameObject().activeInHierarchy()) {
        EnableBehaviour(b);
    }
}

void Lifecycle::EnableBehaviour(Behaviour& b) {
    // Flag and list entry come before the hook: if OnEnable disables the behaviour,
    // DisableBehaviour finds the flag set and undoes both.
    b.enabledCalled_ = true;
    runtime::AddToUpdateList(b);
    b.OnEnable();
}

void Lifecycle::DisableBehaviour(Behaviour& b) {
    // OnDisable answers only an earlier OnEnable, so a repeated call does nothing.
    if (!b.enabledCalled_) {
        return;
    }
    b.enabledCalled_ = false;
    runtime::RemoveFromUpdateList(b);
    b.OnDisable();
}

void Lifecycle::Activate(SceneObject& root) {
    // Activity is refreshed first because the checks below read it; under an inactive ancestor the
    // root stays inactive and nothing wakes.
    root.RefreshHierarchyActivity();
    if (!root.activeInHierarchy()) {
        return;
    }
    ScratchList scratch;
    auto& list = scratch.get();
    CollectPreOrder(root, list);
    auto& st = runtime::Get();
    for (auto& r : list) {
        Behaviour* b = r.Get();
        if (!b || !b->gameObject().activeInHierarchy()) {
            continue;
        }
        if (st.buildDepth > 0) {
            // Queue only what still has a hook due: Awake, or OnEnable on an enabled behaviour.
            if (!b->awoken_ || (b->enabled_ && !b->enabledCalled_)) {
                st.pendingWake.push_back(r);
            }
            continue;
        }
        WakeBehaviour(*b);
    }
}

void Lifecycle::Deactivate(SceneObject& root) {
    ScratchList scratch;
    auto& list = scratch.get();
    CollectPostOrder(root, list);
    root.RefreshHierarchyActivity();
    for (auto& r : list) {
        Behaviour* b = r.Get();
        // An earlier OnDisable may have switched this object back on; it then keeps its routines
        // and its enabled state.
        if (!b || b->gameObject().activeInHierarchy()) {
            continue;
        }
        b->StopAllRoutines();
        DisableBehaviour(*b);
    }
}

void Lifecycle::DestroyBehaviour(Behaviour& b) {
    if (!b.IsAlive()) {
        return;
    }
    b.StopAllRoutines();
    DisableBehaviour(b);
    if (b.awoken_) {
        b.awoken_ = false;
        b.OnDestroy();
        // OnDestroy may have started routines, so they are stopped once more before the release.
        b.StopAllRoutines();
    }
    ObjectRegistry::Release(b);
}

void Lifecycle::DestroyTree(SceneObject& root) {
    if (!root.IsAlive() || root.destroying_) {
        return;
    }
    // The list grows while it is walked, parents before children. The loop uses an index because
    // push_back may move the storage, and marking destroying_ makes a nested DestroyTree on these
    // objects return at once.
    std::vector<SceneObject*> objects{&root};
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i];
        o->destroying_ = true;
        for (const auto& child : o->children_) {
            if (child->IsAlive() && !child->destroying_) {
                objects.push_back(child.get());
            }
        }
    }
    std::vector<Ref<Behaviour>> list;
    CollectPostOrder(root, list);
    // Every OnDisable in the collected list runs before the first OnDestroy.
    for (auto& r : list) {
        if (Behaviour* b = r.Get()) {
            b->StopAllRoutines();
            DisableBehaviour(*b);
        }
    }
    for (auto& r : list) {
        Behaviour* b = r.Get();
        if (b && b->awoken_) {
            b->awoken_ = false; // OnDestroy runs once, even if it destroys again
            b->OnDestroy();
            b->StopAllRoutines();
        }
    }
    // Refs read absent from here on; memory is freed at the end of the frame.
    for (SceneObject* o : objects) {
        for (const auto& c : o->components_) {
            ObjectRegistry::Release(*c);
        }
        o->activeInHierarchy_ = false;
        ObjectRegistry::Release(*o);
    }
}

} // namespace engine
