#pragma once

#include "core/pool/fast_pool.hpp"

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
class SceneObject;
class Transform;
struct Template;
} // namespace engine

namespace Zelmar::Core::Runtime::Pool {

// The registry of pools, one manager per game scene. The first manager to
// wake becomes Instance; pools made through it live under its transform and
// as long as it does. All registry operations are static and work on Instance;
// without a manager they log an error and yield nullptr.
//
// Templates are either store templates or scene objects; a pool is keyed by
// the template's instance identifier unless it was made with an explicit id.
class FastPoolManager final : public engine::Behaviour {
public:
    using Registry = std::unordered_map<int, std::unique_ptr<FastPool>>;

    // nullptr until a manager wakes, and again once it is destroyed.
    static FastPoolManager* Instance() { return instance.Get(); }

    // The game's entry point. A missing pool is always created (warm, five
    // preloaded copies, no capacity limit), whatever createIfNotExists says.
    static FastPool* GetPool(const engine::Template* source, bool createIfNotExists = true);
    static FastPool* GetPool(engine::SceneObject* source, bool createIfNotExists = true);
    static FastPool* GetPool(const engine::Template* source, int preloadCount, bool createIfNotExists);
    static FastPool* GetPool(engine::SceneObject* source, int preloadCount, bool createIfNotExists);
    static FastPool* GetPool(int id, const engine::Template* source, bool createIfNotExists);
    static FastPool* GetPool(int id, engine::SceneObject* source, bool createIfNotExists);
    // The pool of the component's scene object.
    static FastPool* GetPool(engine::Component* source, bool createIfNotExists);

    // An existing pool for the template is returned unchanged.
    static FastPool* CreatePool(const engine::Template* source, bool warmOnLoad, int preloadCount, int capacity);
    static FastPool* CreatePool(engine::SceneObject* source, bool warmOnLoad, int preloadCount, int capacity);
    static FastPool* CreatePool(int id, const engine::Template* source, bool warmOnLoad, int preloadCount,
                                int capacity);
    static FastPool* CreatePool(int id, engine::SceneObject* source, bool warmOnLoad, int preloadCount,
                                int capacity);
    static FastPool* CreatePoolC(engine::Component* source, bool warmOnLoad, int preloadCount, int capacity);
    // Always warm when it creates; warmOnLoad is not used.
    static void CreatPoolIfNotExisted(const engine::Template* source, bool warmOnLoad, int preloadCount,
                                      int capacity);
    static void CreatPoolIfNotExisted(engine::SceneObject* source, bool warmOnLoad, int preloadCount, int capacity);
    // Clears the pool's cache now and removes it; the pool is gone afterwards.
    static void DestroyPool(FastPool* pool);

    // Clears every pool's cache, one copy per frame, pool after pool in
    // registry order; the pools stay registered. Start it on the manager.
    engine::Routine CoDestroyPoolSlowly();

    // Pools authored on the manager; registered when it wakes, then the list
    // is emptied.
    void AddPredefinedPool(std::unique_ptr<FastPool> pool);
    const std::vector<std::unique_ptr<FastPool>>& PredefinedPools() const { return predefinedPools; }

    const Registry& Pools() const { return pools; }
    // The registered pool with that id, or nullptr; never creates.
    FastPool* FindPool(int id) const;

protected:
    void Awake() override;

private:
    static FastPoolManager* RequireInstance();
    template <class Source>
    static FastPool* GetOrCreate(int key, Source* source, int preloadCount);
    template <class Source>
    static FastPool* Create(Source* source, bool warmOnLoad, int preloadCount, int capacity);
    template <class Source>
    static FastPool* CreateWithId(int id, Source* source, bool warmOnLoad, int preloadCount, int capacity);
    FastPool* Register(std::unique_ptr<FastPool> pool);

    static inline engine::Ref<FastPoolManager> instance;

    std::vector<std::unique_ptr<FastPool>> predefinedPools;
    Registry pools;
    // Ids in registration order, for the slow clearing.
    std::vector<int> registryOrder;
    engine::Ref<engine::Transform> curTransform;
};

} // namespace Zelmar::Core::Runtime::Pool
