/*
 * Declares static shortcuts over FastPoolManager and FastPool, so a caller can take or return a
 * copy without holding the pool. The overloads differ in how the pool is named: by store template,
 * scene object, component or id, or directly by pointer. The component takes are templates and so
 * are defined here; they end in FastPool's own typed take, which gives back the copy's component
 * rather than its scene object.
 */
#pragma once

#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Component;
class SceneObject;
class Transform;
struct Template;
} // namespace engine

namespace Zelmar::Core::Runtime::Pool {

// One-line takes and returns for code that holds only a template, a
// component of one, a pool or a pool id. Takes go through GetPool(…, false),
// which makes a missing pool; a take from no pool yields nullptr.
class FastPoolExtensions final {
public:
    static engine::SceneObject* FastInstantiate(const engine::Template* source, engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(const engine::Template* source, engine::Vector3 position,
                                                engine::Quaternion rotation, engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(engine::SceneObject* source, engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(engine::SceneObject* source, engine::Vector3 position,
                                                engine::Quaternion rotation, engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(int id, const engine::Template* source,
                                                engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(int id, const engine::Template* source, engine::Vector3 position,
                                                engine::Quaternion rotation, engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(int id, engine::SceneObject* source,
                                                engine::Transform* parent = nullptr);
    static engine::SceneObject* FastInstantiate(int id, engine::SceneObject* source, engine::Vector3 position,
                                                engine::Quaternion rotation, engine::Transform* parent = nullptr);
    // Takes from the pool of the component's scene object; the copy's T.
    template <class T>
    static T* FastInstantiate(T* source, engine::Transform* parent = nullptr) {
        // T has to derive from engine::Component and be complete at the call, or the static_cast
        // does not compile. GetPool keys the pool by the scene object that holds source, so two
        // components of one scene object share a pool.
        FastPool* pool = FastPoolManager::GetPool(static_cast<engine::Component*>(source), false);
        return pool ? pool->FastInstantiate<T>(parent) : nullptr;
    }
    template <class T>
    static T* FastInstantiate(T* source, engine::Vector3 position, engine::Quaternion rotation,
                              engine::Transform* parent = nullptr) {
        FastPool* pool = FastPoolManager::GetPool(static_cast<engine::Component*>(source), false);
        return pool ? pool->FastInstantiate<T>(position, rotation, parent) : nullptr;
    }

    static void FastDestroy(engine::SceneObject* copy, const engine::Template* source);
    static void FastDestroy(engine::SceneObject* copy, engine::SceneObject* source);
    static void FastDestroy(engine::Component* copy, engine::Component* source);
    // The pointer must still be live, since DestroyPool frees the registered pool it is given. A
    // null pool makes this do nothing.
    static void FastDestroy(engine::SceneObject* copy, FastPool* pool);
    // An id can be kept longer than a pool pointer, because it is looked up again at each return.
    static void FastDestroy(engine::SceneObject* copy, int poolId);
};

} // namespace Zelmar::Core::Runtime::Pool
