/*
 * Forwards takes and returns to the pool that FastPoolManager finds or makes. A take resolves its
 * pool with GetPool and passes it to a Take helper; a return resolves the pool the same way,
 * unless it is given one, and calls FastPool::FastDestroy on it. No state is kept here, so a copy
 * has to go back by the key it was taken with, be it template or id.
 */
#include "core/pool/fast_pool_extensions.hpp"

#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace Zelmar::Core::Runtime::Pool {

namespace {

// GetPool has already logged why there is no pool, so a null pool quietly becomes a null copy.
engine::SceneObject* Take(FastPool* pool, engine::Vector3 position, engine::Quaternion rotation,
                          engine::Transform* parent) {
    return pool ? pool->FastInstantiate(position, rotation, parent) : nullptr;
}

engine::SceneObject* Take(FastPool* pool, engine::Transform* parent) {
    return pool ? pool->FastInstantiate(parent) : nullptr;
}

} // namespace

engine::SceneObject* FastPoolExtensions::FastInstantiate(const engine::Template* source, engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(source, false), parent);
}

engine::SceneObject* FastPoolExtensions::FastInstantiate(const engine::Template* source, engine::Vector3 position,
                                                         engine::Quaternion rotation, engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(source, false), position, rotation, parent);
}

engine::SceneObject* FastPoolExtensions::FastInstantiate(engine::SceneObject* source, engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(source, false), parent);
}

engine::SceneObject* FastPoolExtensions::FastInstantiate(engine::SceneObject* source, engine::Vector3 position,
                                                         engine::Quaternion rotation, engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(source, false), position, rotation, parent);
}

// The id alone is the key, and source is used only to make a pool when none has that id. If the
// pool with id 7 was made from one template, taking with id 7 and another template still yields
// copies of the first.
engine::SceneObject* FastPoolExtensions::FastInstantiate(int id, const engine::Template* source,
                                                         engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(id, source, false), parent);
}

engine::SceneObject* FastPoolExtensions::FastInstantiate(int id, const engine::Template* source,
                                                         engine::Vector3 position, engine::Quaternion rotation,
                                                         engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(id, source, false), position, rotation, parent);
}

engine::SceneObject* FastPoolExtensions::FastInstantiate(int id, engine::SceneObject* source,
                                                         engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(id, source, false), parent);
}

engine::SceneObject* FastPoolExtensions::FastInstantiate(int id, engine::SceneObject* source,
                                                         engine::Vector3 position, engine::Quaternion rotation,
                                                         engine::Transform* parent) {
    return Take(FastPoolManager::GetPool(id, source, false), position, rotation, parent);
}

// source is the template the copy was made from, not the copy. A copy taken with an explicit id
// goes back through the poolId overload instead.
void FastPoolExtensions::FastDestroy(engine::SceneObject* copy, const engine::Template* source) {
    if (FastPool* pool = FastPoolManager::GetPool(source, false)) {
        pool->FastDestroy(copy);
    }
}

void FastPoolExtensions::FastDestroy(engine::SceneObject* copy, engine::SceneObject* source) {
    if (FastPool* pool = FastPoolManager::GetPool(source, false)) {
        pool->FastDestroy(copy);
    }
}

void FastPoolExtensions::FastDestroy(engine::Component* copy, engine::Component* source) {
    if (FastPool* pool = FastPoolManager::GetPool(source, false)) {
        pool->FastDestroy(copy);
    }
}

void FastPoolExtensions::FastDestroy(engine::SceneObject* copy, FastPool* pool) {
    if (pool) {
        pool->FastDestroy(copy);
    }
}

void FastPoolExtensions::FastDestroy(engine::SceneObject* copy, int poolId) {
    // The cast picks one overload, as a bare nullptr would fit both the scene object and the store
    // template one. A known id is found before source is tested; for an unknown one GetPool logs
    // an error and yields nullptr, and the copy is left as it is.
    if (FastPool* pool = FastPoolManager::GetPool(poolId, static_cast<engine::SceneObject*>(nullptr), false)) {
        pool->FastDestroy(copy);
    }
}

} // namespace Zelmar::Core::Runtime::Pool
