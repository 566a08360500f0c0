/*
 * Keeps the registry that maps an id to its pool, from the manager's wake to the pool's removal.
 * The GetPool and CreatePool overloads lead to GetOrCreate, Create or CreateWithId, which look the
 * key up first, build a started pool under the manager's transform if there is none, and pass it
 * to Register. The map and registryOrder hold the same ids and must change together: Register adds
 * to both, DestroyPool removes from both and Awake empties both. Until Awake has run, the static
 * calls find no manager.
 */
#include "core/pool/fast_pool_manager.hpp"

#include "core/pool/template_identity.hpp"

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <utility>

namespace Zelmar::Core::Runtime::Pool {

namespace {

// Used by the GetPool overloads that get a template or scene object without a count; those taking
// an id or a component preload nothing.
constexpr int DEFAULT_PRELOAD = 5;

// Dereferences source, so callers test it for null first.
int KeyOf(const engine::Template* source) {
    return TemplateIdentity::InstanceIdOf(*source);
}

int KeyOf(engine::SceneObject* source) {
    return source->GetInstanceID();
}

void LogNullGet() {
    engine::Log::Error("Trying to get pool for null object");
}

void LogNullCreate() {
    engine::Log::Error("Creating pool with null object");
}

} // namespace

FastPoolManager* FastPoolManager::RequireInstance() {
    FastPoolManager* manager = instance.Get();
    if (!manager) {
        engine::Log::Error("FastPoolManager is not present in the scene");
    }
    return manager;
}

FastPool* FastPoolManager::FindPool(int id) const {
    auto found = pools.find(id);
    return found == pools.end() ? nullptr : found->second.get();
}

// Takes ownership, and callers must go on with the returned pointer. try_emplace leaves its
// argument unmoved when the key is present, so the losing pool is destroyed with the parameter and
// the result is the pool registered earlier.
FastPool* FastPoolManager::Register(std::unique_ptr<FastPool> pool) {
    const int key = pool->ID();
    // A copy made by this pool's start-up may already have asked for, and so
    // made, a pool under the same key; the first one made stays.
    auto [at, inserted] = pools.try_emplace(key, std::move(pool));
    if (inserted) {
        registryOrder.push_back(key);
    }
    return at->second.get();
}

// key must equal KeyOf(source), because Create looks up and registers under that value.
// preloadCount matters only for a new pool; an existing one is returned as it is.
template <class Source>
FastPool* FastPoolManager::GetOrCreate(int key, Source* source, int preloadCount) {
    FastPoolManager* manager = RequireInstance();
    if (!manager) {
        return nullptr;
    }
    if (FastPool* existing = manager->FindPool(key)) {
        return existing;
    }
    return Create(source, true, preloadCount, 0);
}

// Source is const engine::Template or engine::SceneObject, which selects the KeyOf overload and
// the FastPool constructor.
template <class Source>
FastPool* FastPoolManager::Create(Source* source, bool warmOnLoad, int preloadCount, int capacity) {
    if (!source) {
        LogNullCreate();
        return nullptr;
    }
    FastPoolManager* manager = RequireInstance();
    if (!manager) {
        return nullptr;
    }
    if (FastPool* existing = manager->FindPool(KeyOf(source))) {
        return existing;
    }
    return manager->Register(
        std::make_unique<FastPool>(source, manager->curTransform.Get(), warmOnLoad, preloadCount, capacity));
}

template <class Source>
FastPool* FastPoolManager::CreateWithId(int id, Source* source, bool warmOnLoad, int preloadCount, int capacity) {
    if (!source) {
        LogNullCreate();
        return nullptr;
    }
    FastPoolManager* manager = RequireInstance();
    if (!manager) {
        return nullptr;
    }
    if (FastPool* existing = manager->FindPool(id)) {
        return existing;
    }
    return manager->Register(
        std::make_unique<FastPool>(id, source, manager->curTransform.Get(), warmOnLoad, preloadCount, capacity));
}

FastPool* FastPoolManager::GetPool(const engine::Template* source, bool /*createIfNotExists*/) {
    if (!source) {
        LogNullGet();
        return nullptr;
    }
    return GetOrCreate(KeyOf(source), source, DEFAULT_PRELOAD);
}

FastPool* FastPoolManager::GetPool(engine::SceneObject* source, bool /*createIfNotExists*/) {
    if (!source) {
        LogNullGet();
        return nullptr;
    }
    return GetOrCreate(KeyOf(source), source, DEFAULT_PRELOAD);
}

FastPool* FastPoolManager::GetPool(const engine::Template* source, int preloadCount, bool /*createIfNotExists*/) {
    if (!source) {
        LogNullGet();
        return nullptr;
    }
    return GetOrCreate(KeyOf(source), source, preloadCount);
}

FastPool* FastPoolManager::GetPool(engine::SceneObject* source, int preloadCount, bool /*createIfNotExists*/) {
    if (!source) {
        LogNullGet();
        return nullptr;
    }
    return GetOrCreate(KeyOf(source), source, preloadCount);
}

// The id is looked up before source is tested, so source may be null when the pool exists. For an
// unknown id a null source ends in CreateWithId, which logs and yields nullptr.
FastPool* FastPoolManager::GetPool(int id, const engine::Template* source, bool /*createIfNotExists*/) {
    FastPoolManager* manager = RequireInstance();
    if (!manager) {
        return nullptr;
    }
    if (FastPool* existing = manager->FindPool(id)) {
        return existing;
    }
    return CreateWithId(id, source, true, 0, 0);
}

FastPool* FastPoolManager::GetPool(int id, engine::SceneObject* source, bool /*createIfNotExists*/) {
    FastPoolManager* manager = RequireInstance();
    if (!manager) {
        return nullptr;
    }
    if (FastPool* existing = manager->FindPool(id)) {
        return existing;
    }
    return CreateWithId(id, source, true, 0, 0);
}

FastPool* FastPoolManager::GetPool(engine::Component* source, bool /*createIfNotExists*/) {
    if (!source) {
        LogNullGet();
        return nullptr;
    }
    return GetOrCreate(KeyOf(&source->gameObject()), &source->gameObject(), 0);
}

FastPool* FastPoolManager::CreatePool(const engine::Template* source, bool warmOnLoad, int preloadCount,
                                      int capacity) {
    return Create(source, warmOnLoad, preloadCount, capacity);
}

FastPool* FastPoolManager::CreatePool(engine::SceneObject* source, bool warmOnLoad, int preloadCount, int capacity) {
    return Create(source, warmOnLoad, preloadCount, capacity);
}

FastPool* FastPoolManager::CreatePool(int id, const engine::Template* source, bool warmOnLoad, int preloadCount,
                                      int capacity) {
    return CreateWithId(id, source, warmOnLoad, preloadCount, capacity);
}

FastPool* FastPoolManager::CreatePool(int id, engine::SceneObject* source, bool warmOnLoad, int preloadCount,
                                      int capacity) {
    return CreateWithId(id, source, warmOnLoad, preloadCount, capacity);
}

// A null source yields nullptr without the error that Create would log.
FastPool* FastPoolManager::CreatePoolC(engine::Component* source, bool warmOnLoad, int preloadCount, int capacity) {
    if (!source) {
        return nullptr;
    }
    return Create(&source->gameObject(), warmOnLoad, preloadCount, capacity);
}

// Does nothing, and logs nothing, on a null source or without a manager. The tests run left to
// right, so KeyOf gets a non-null source.
void FastPoolManager::CreatPoolIfNotExisted(const engine::Template* source, bool /*warmOnLoad*/, int preloadCount,
                                            int capacity) {
    FastPoolManager* manager = instance.Get();
    if (source && manager && !manager->FindPool(KeyOf(source))) {
        Create(source, true, preloadCount, capacity);
    }
}

void FastPoolManager::CreatPoolIfNotExisted(engine::SceneObject* source, bool /*warmOnLoad*/, int preloadCount,
                                            int capacity) {
    FastPoolManager* manager = instance.Get();
    if (source && manager && !manager->FindPool(KeyOf(source))) {
        Create(source, true, preloadCount, capacity);
    }
}

void FastPoolManager::DestroyPool(FastPool* pool) {
    FastPoolManager* manager = instance.Get();
    if (!pool || !manager) {
        return;
    }
    pool->ClearCache();
    auto found = manager->pools.find(pool->ID());
    // An unregistered pool may share its id with a registered one, and comparing addresses keeps
    // that other pool in place. registryOrder is cleaned first because erasing the map entry
    // destroys the pool, whose ID() is still needed.
    if (found != manager->pools.end() && found->second.get() == pool) {
        auto& order = manager->registryOrder;
        order.erase(std::remove(order.begin(), order.end(), pool->ID()), order.end());
        manager->pools.erase(found);
    }
}

engine::Routine FastPoolManager::CoDestroyPoolSlowly() {
    // Ids, not pools: a pool destroyed meanwhile is simply skipped.
    const std::vector<int> order = registryOrder;
    // Pools registered after the snapshot are not visited. Each copy costs one frame and an empty
    // pool none: pools with 2, 0 and 1 cached copies take three waits.
    for (int id : order) {
        while (true) {
            FastPool* pool = FindPool(id);
            if (!pool || pool->cache.empty()) {
                if (pool) {
                    pool->cached_internal = 0;
                }
                break;
            }
            co_await engine::Wait::EndOfFrame();
            // Looked up again because the pool may have been destroyed during the wait, which
            // would leave the earlier pointer dangling.
            if (FastPool* still = FindPool(id)) {
                still->DestroyTopCached();
            }
        }
    }
}

void FastPoolManager::AddPredefinedPool(std::unique_ptr<FastPool> pool) {
    if (pool) {
        predefinedPools.push_back(std::move(pool));
    }
}

void FastPoolManager::Awake() {
    if (instance) {
        engine::Log::Error("You cannot have more than one instance of FastPoolManager in the scene!");
        // Its own pools are neither started nor registered: the registry is
        // the first manager's alone.
        predefinedPools.clear();
        return;
    }
    // Set before the pools start, so that code run by a copy during Init can already reach the
    // registry through the static calls.
    instance = this;
    curTransform = &transform();
    pools.clear();
    registryOrder.clear();
    for (auto& pool : predefinedPools) {
        // A pool that fails to start, or whose id is taken, stays in predefinedPools and is
        // destroyed by the clear below. Of two authored pools with id 3, the first is kept.
        if (!pool->Init(curTransform.Get())) {
            continue;
        }
        if (FindPool(pool->ID())) {
            engine::Log::Error("FastPoolManager has a several pools with the same ID. Please make sure that all "
                               "your pools have unique IDs");
            continue;
        }
        Register(std::move(pool));
    }
    predefinedPools.clear();
}

} // namespace Zelmar::Core::Runtime::Pool
