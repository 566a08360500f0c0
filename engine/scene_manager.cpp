/*
 * Keeps the registry of scenes that can be built and owns the loaded, kept and dying ones in one
 * shared state. A load finds its registration, then runs the builder with the new scene on top of
 * a stack, so that roots made meanwhile land in it. Async loads are queued, and AdvanceAsync
 * builds the first one when its frame count runs out. An unload destroys the objects and delists
 * the scene at once, while FinishUnloads later frees it and completes the operation.
 */
#include "engine/scene_manager.hpp"


#include "engine/detail/runtime.hpp"
#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/scene_changes.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct Registered {
    int buildIndex;
    std::string name;
    SceneManager::Builder builder;
};

// Holds the build index rather than a pointer into the registry, which could change before the
// load is due.
struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    int buildIndex;
    LoadSceneMode mode;
    int framesLeft;
    int framesTotal;
};

struct PendingUnload {
    std::shared_ptr<AsyncOperation> op;
    Scene* scene;
};

struct SceneState {
    std::vector<Registered> registry;
    // In load order. The scenes are held by pointer, so a Scene* stays valid when the vector
    // grows.
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> kept;
    // Scenes already taken out of loaded, kept alive until FinishUnloads.
    std::vector<std::unique_ptr<Scene>> dying;
    Scene* active = nullptr;
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    int asyncFrames = 3;
};

SceneState& S() {
    static SceneState s;
    return s;
}

// The result points into the registry vector, so it holds only until the next Register.
const Registered* FindRegistered(int index) {
    for (auto& r : S().registry) {
        if (r.buildIndex == index) {
            return &r;
        }
    }
    return nullptr;
}

const Registered* FindRegistered(std::string_view name) {
    for (auto& r : S().registry) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

// Destroys a scene's objects now and removes the scene at the end of the frame.
void BeginUnload(Scene* scene) {
    auto& s = S();
    // The roots are gathered in a separate list, so the loop does not depend on the scene's own
    // list while objects are destroyed.
    std::vector<SceneObject*> roots;
    scene->GetRootGameObjects(roots);
    for (SceneObject* r : roots) {
        Destroy(r);
    }
    scene->SetLoaded(false);
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& p) { return p.get() == scene; });
    if (it != s.loaded.end()) {
        s.dying.push_back(std::move(*it));
        s.loaded.erase(it);
    }
    if (s.active == scene) {
        // The oldest scene still loaded takes over; with none left, there is no active scene.
        s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    }
}

Scene* Build(const Registered& reg, LoadSceneMode mode) {
    auto& s = S();
    if (mode == LoadSceneMode::Single) {
        // Each BeginUnload takes one scene out of loaded, so the loop ends. The kept scene is not
        // in that list and survives.
        while (!s.loaded.empty()) {
            BeginUnload(s.loaded.front().get());
        }
    }
    s.loaded.push_back(std::make_unique<Scene>(reg.name, reg.buildIndex));
    Scene* scene = s.loaded.back().get();
    scene->SetLoaded(true);
    // An additive load becomes active only when no other scene is.
    if (mode == LoadSceneMode::Single || !s.active) {
        s.active = scene;
    }
    auto& rt = runtime::Get();
    // Pushed before the builder runs, because SceneForNewRoot reads the top of this stack. A load
    // made inside a builder nests and gives the outer scene its place back afterwards.
    rt.buildingScenes.push_back(scene);
    Lifecycle::BeginBuild();
    if (reg.builder) {
        reg.builder(*scene);
    }
    // From here on new roots go to the outer scene being built, or else to the active one.
    rt.buildingScenes.pop_back();
    Lifecycle::EndBuild();
    return scene;
}

} // namespace

namespace detail {
Scene* SceneForNewRoot() {
    auto& rt = runtime::Get();
    // The innermost scene being built comes before the active one; otherwise the roots of an
    // additive load would land in the scene that was active already.
    if (!rt.buildingScenes.empty()) {
        return rt.buildingScenes.back();
    }
    auto& s = S();
    if (!s.active) {
        // Objects made before any scene is loaded (tests, start-up) get one.
        s.loaded.push_back(std::make_unique<Scene>("Untitled", -1));
        s.active = s.loaded.back().get();
        s.active->SetLoaded(true);
    }
    return s.active;
}

void CollectRoots(std::vector<SceneObject*>& out) {
    auto& s = S();
    if (s.kept) {
        s.kept->GetRootGameObjects(out);
    }
    for (auto& sc : s.loaded) {
        sc->GetRootGameObjects(out);
    }
}
} // namespace detail

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    // An operation that is already done calls back at once, since its stored callbacks have been
    // run.
    if (done_) {
        callback();
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    auto& reg = S().registry;
    // Entries that share either the index or the name are dropped, so both stay unique:
    // registering (1, "b") when (1, "a") and (2, "b") exist removes both.
    reg.erase(std::remove_if(reg.begin(), reg.end(),
                             [&](const Registered& r) { return r.buildIndex == buildIndex || r.name == name; }),
              reg.end());
    reg.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) { return FindRegistered(name) != nullptr; }
int SceneManager::RegisteredCount() { return static_cast<int>(S().registry.size()); }

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Registered* r = FindRegistered(name);
    if (!r) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build");
        return nullptr;
    }
    return Build(*r, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Registered* r = FindRegistered(buildIndex);
    if (!r) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return nullptr;
    }
    return Build(*r, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Registered* r = FindRegistered(buildIndex);
    if (!r) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    int frames = std::max(1, S().asyncFrames);
    // Nothing is built yet; the two equal counts are the frames left and the total that progress
    // is measured against.
    S().loads.push_back({op, buildIndex, mode, frames, frames});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const Registered* r = FindRegistered(name);
    if (!r) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build");
        return nullptr;
    }
    return LoadSceneAsync(r->buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto& s = S();
    // The pointer is only compared with the loaded scenes before it is used, so null or a scene
    // already unloading ends in the error.
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& p) { return p.get() == scene; });
    if (!scene || it == s.loaded.end()) {
        Log::Error("Cannot unload a scene that is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    BeginUnload(scene);
    // The objects are destroyed by now; the last tenth is added by FinishUnloads, when the scene
    // itself is freed.
    op->progress_ = 0.9f;
    s.unloads.push_back({op, scene});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // An unknown name gives nullptr, which the other overload reports as an error.
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene* SceneManager::GetActiveScene() { return S().active; }

void SceneManager::SetActiveScene(Scene* scene) {
    auto& s = S();
    for (auto& p : s.loaded) {
        if (p.get() == scene) {
            s.active = scene;
            return;
        }
    }
    Log::Error("Cannot make a scene active that is not loaded");
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& p : S().loaded) {
        if (p->name() == name) {
            return p.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& p : S().loaded) {
        if (p->buildIndex() == buildIndex) {
            return p.get();
        }
    }
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& l = S().loaded;
    return index >= 0 && index < static_cast<int>(l.size()) ? l[static_cast<size_t>(index)].get() : nullptr;
}

Scene* SceneManager::KeptScene() {
    auto& s = S();
    // Made on first use and held apart from loaded, so sceneCount and the lookups by name or index
    // do not see it.
    if (!s.kept) {
        s.kept = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        s.kept->SetLoaded(true);
    }
    return s.kept.get();
}

void SceneManager::SetAsyncLoadFrames(int frames) { S().asyncFrames = std::max(1, frames); }

void SceneManager::AdvanceAsync() {
    auto& s = S();
    if (s.loads.empty()) {
        return;
    }
    // Loads complete one after another, in request order.
    PendingLoad& front = s.loads.front();
    // Only the front load counts down, so a later one starts its frames when it reaches the front.
    // With 3 frames, progress goes 0.3, 0.6, 0.9, and reaches 1 only after the scene is built.
    --front.framesLeft;
    front.op->progress_ =
        0.9f * static_cast<float>(front.framesTotal - front.framesLeft) / static_cast<float>(front.framesTotal);
    if (front.framesLeft > 0) {
        return;
    }
    // Copied and taken off the queue before building, as a builder or callback may queue another
    // load, and the reference into the vector would then dangle.
    PendingLoad done = front;
    s.loads.erase(s.loads.begin());
    if (const Registered* r = FindRegistered(done.buildIndex)) {
        Build(*r, done.mode);
    }
    done.op->progress_ = 1.0f;
    // Set before the callbacks run, so one that calls OnCompleted again is answered at once
    // instead of joining a list that has been moved away.
    done.op->done_ = true;
    auto callbacks = std::move(done.op->callbacks_);
    for (auto& cb : callbacks) {
        cb();
    }
}

void SceneManager::FinishUnloads() {
    auto& s = S();
    // The scenes are freed before the callbacks run, so a callback must not use a pointer to the
    // scene it waited for.
    s.dying.clear();
    // Moved out first, so an unload begun in a callback joins a fresh list and completes at the
    // next call.
    auto unloads = std::move(s.unloads);
    s.unloads.clear();
    for (auto& u : unloads) {
        u.op->progress_ = 1.0f;
        u.op->done_ = true;
        auto callbacks = std::move(u.op->callbacks_);
        for (auto& cb : callbacks) {
            cb();
        }
    }
}

void SceneManager::Reset() {
    auto& s = S();
    std::vector<SceneObject*> roots;
    detail::CollectRoots(roots);
    for (SceneObject* r : roots) {
        Destroy(r);
    }
    // Operations still pending are dropped and their callbacks do not run. The registry is left
    // alone, so the scenes can be loaded again.
    s.loads.clear();
    s.unloads.clear();
    s.active = nullptr;
    s.asyncFrames = 3;
    // Objects are freed here; the pending-free list must not outlive them.
    runtime::Get().pendingFree.clear();
    runtime::Get().pendingComponentFree.clear();
    s.dying.clear();
    s.loaded.clear();
    s.kept.reset();
}

void SceneManager::MoveGameObjectToScene(SceneObject* object, Scene* scene) {
    // A scene's list owns only root objects, so a child has no entry there to move.
    if (!object || !scene || object->parentObject_) {
        Log::Error("Only a root object can move to another scene");
        return;
    }
    Scene* from = object->scene_;
    if (from == scene || !from) {
        return;
    }
    auto& list = from->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    if (it == list.end()) {
        return;
    }
    // Noted only once the move is certain, so cached scene lookups are refreshed.
    SceneChanges::Note();
    // Only ownership moves: the object keeps its address and becomes the last root of the new
    // scene. The emptied slot is then erased.
    scene->roots_.push_back(std::move(*it));
    list.erase(it);
    object->scene_ = scene;
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object || !object->IsAlive()) {
        return;
    }
    // Only a root can change scene, so a child is followed up to its topmost parent and the whole
    // tree is kept.
    Transform* root = &object->transform();
    while (root->parent()) {
        root = root->parent();
    }
    Scene* kept = SceneManager::KeptScene();
    if (root->gameObject().scene() == kept) {
        return;
    }
    SceneManager::MoveGameObjectToScene(&root->gameObject(), kept);
}

} // namespace engine
