#pragma once

#include "core/pool/pool_item_notification_type.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <string>
#include <vector>

namespace engine {
class Component;
class SceneObject;
class Transform;
struct Template;
} // namespace engine

namespace Zelmar::Core::Runtime::Pool {

// The pool of one template: hands out inactive cached copies (or a new copy
// when none is cached) and takes copies back by deactivating them. Taking and
// returning allocate nothing once the pool is warm.
//
// A copy is either cached (inactive, in one pool's stack) or taken (owned by
// the taker until it is returned, once, to the pool it came from).
//
// The template is either a template of the resource store or a scene object;
// with WarmOnLoad the pool clones from an inactive scene copy of it, so fresh
// copies start inactive.
class FastPool final {
public:
    // Configured but not started: a pool authored on the manager, which runs
    // Init at its wake.
    explicit FastPool(const engine::Template* source);
    explicit FastPool(engine::SceneObject* source);
    // Configured and started under root (the manager's transform).
    FastPool(const engine::Template* source, engine::Transform* root, bool warmOnLoad, int preloadCount, int capacity);
    FastPool(engine::SceneObject* source, engine::Transform* root, bool warmOnLoad, int preloadCount, int capacity);
    // The same, keyed by an explicit identifier instead of the template's.
    FastPool(int id, const engine::Template* source, engine::Transform* root, bool warmOnLoad, int preloadCount,
             int capacity);
    FastPool(int id, engine::SceneObject* source, engine::Transform* root, bool warmOnLoad, int preloadCount,
             int capacity);
    FastPool(const FastPool&) = delete;
    FastPool& operator=(const FastPool&) = delete;

    // Authored settings, read by Init.
    int Capacity = 0; // most copies cached; 0 = no limit
    int PreloadCount = 0;
    PoolItemNotificationType NotificationType = PoolItemNotificationType::None;
    bool WarmOnLoad = true;
    bool ParentOnCache = false;
    void SetCustomID(int id);

    // Start-up: makes the hidden scene copy (WarmOnLoad) and the preloaded
    // copies. False, with an error, when there is no template.
    bool Init(engine::Transform* root);

    engine::SceneObject* FastInstantiate(engine::Transform* parent = nullptr);
    // A cached copy takes position and rotation as local values (under
    // parent when one is given, else under whatever parent it had); a fresh
    // copy is made there.
    engine::SceneObject* FastInstantiate(engine::Vector3 position, engine::Quaternion rotation,
                                         engine::Transform* parent = nullptr);
    template <class T>
    T* FastInstantiate(engine::Transform* parent = nullptr);
    template <class T>
    T* FastInstantiate(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent = nullptr);

    void FastDestroy(engine::SceneObject* copy);
    // Returns the component's scene object.
    void FastDestroy(engine::Component* copy);

    // Destroys every cached copy now.
    void ClearCache();
    // Destroys one cached copy per frame, at the end of the frame. The pool
    // must outlive the routine.
    engine::Routine CoClearCache();

    engine::SceneObject* MakeClone(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent);

    int ID() const { return id; }
    bool IsValid() const { return isValid; }
    const std::string& Name() const { return name; }
    int Cached() const { return cached_internal; }
    bool UsesCustomID() const { return useCustomID; }
    // The object copies are made from: the hidden scene copy after a warm
    // start, otherwise the template object (nullptr for a store template).
    engine::SceneObject* SourceObject() const;

private:
    friend class FastPoolManager;

    // Pops and destroys the top cached copy; false when the cache is empty.
    bool DestroyTopCached();
    void NotifyTaken(engine::SceneObject& copy) const;
    void NotifyReturned(engine::SceneObject& copy) const;
    bool HasTemplate() const;
    bool IsCached(const engine::SceneObject& copy) const;

    int id = 0;
    bool isValid = false;
    const engine::Template* templateAsset = nullptr;
    engine::Ref<engine::SceneObject> templateObject;
    engine::Ref<engine::SceneObject> sceneSource;
    bool useCustomID = false;
    int customID = -1;
    int cached_internal = 0;
    std::vector<engine::Ref<engine::SceneObject>> cache;
    engine::Ref<engine::Transform> parentTransform;
    std::string name;
};

} // namespace Zelmar::Core::Runtime::Pool

#include "engine/scene_object.hpp"

namespace Zelmar::Core::Runtime::Pool {

template <class T>
T* FastPool::FastInstantiate(engine::Transform* parent) {
    engine::SceneObject* copy = FastInstantiate(parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T>
T* FastPool::FastInstantiate(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent) {
    engine::SceneObject* copy = FastInstantiate(position, rotation, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

} // namespace Zelmar::Core::Runtime::Pool
