/*
 * Reuses scene objects cloned from one template instead of creating and destroying them each time.
 * Init must run first: it sets the name and id, optionally builds a hidden inactive source, and
 * fills the cache. Taking pops the newest cached copy, or clones when none is left; returning
 * deactivates the copy and pushes it back, or destroys it once the pool is full. The cache and its
 * hand-kept counter must change together, because the capacity check reads the counter.
 */
#include "core/pool/fast_pool.hpp"

#include "core/pool/i_fast_pool_item.hpp"
#include "core/pool/template_identity.hpp"

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <algorithm>

namespace Zelmar::Core::Runtime::Pool {

namespace {

constexpr const char* TAKEN_MESSAGE = "OnFastInstantiate";
constexpr const char* RETURNED_MESSAGE = "OnFastDestroy";

// Depth first, the object before its children; a child that is no longer alive is skipped along
// with everything below it.
void Broadcast(engine::SceneObject& object, const char* message) {
    object.SendMessage(message);
    engine::Transform& t = object.transform();
    // By index: a receiver may add or remove children.
    for (int i = 0; i < t.childCount(); ++i) {
        if (engine::Transform* child = t.GetChild(i); child && child->gameObject().IsAlive()) {
            Broadcast(child->gameObject(), message);
        }
    }
}

// Looks only at the components of this one object and does not descend into children, unlike
// Broadcast.
template <class Call>
void ForEachPoolItem(engine::SceneObject& object, Call call) {
    // By index, re-reading the size: a callback may add components.
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        engine::Component* c = components[i].get();
        if (!c->IsAlive()) {
            continue;
        }
        if (auto* item = dynamic_cast<IFastPoolItem*>(c)) {
            call(*item);
        }
    }
}

} // namespace

// Only records the template; name, id and preloaded copies come from a later Init call, which the
// longer constructors make themselves.
FastPool::FastPool(const engine::Template* source) : templateAsset(source) {}

FastPool::FastPool(engine::SceneObject* source) : templateObject(source) {}

FastPool::FastPool(const engine::Template* source, engine::Transform* root, bool warmOnLoad, int preloadCount,
                   int capacity)
    : Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad), templateAsset(source) {
    Init(root);
}

FastPool::FastPool(engine::SceneObject* source, engine::Transform* root, bool warmOnLoad, int preloadCount,
                   int capacity)
    : Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad), templateObject(source) {
    Init(root);
}

FastPool::FastPool(int poolId, const engine::Template* source, engine::Transform* root, bool warmOnLoad,
                   int preloadCount, int capacity)
    : Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad), templateAsset(source),
      useCustomID(true), customID(poolId) {
    Init(root);
}

FastPool::FastPool(int poolId, engine::SceneObject* source, engine::Transform* root, bool warmOnLoad,
                   int preloadCount, int capacity)
    : Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad), templateObject(source),
      useCustomID(true), customID(poolId) {
    Init(root);
}

// Init reads this value when it assigns the id, so set it beforehand.
void FastPool::SetCustomID(int poolId) {
    useCustomID = true;
    customID = poolId;
}

bool FastPool::HasTemplate() const {
    return templateAsset != nullptr || static_cast<bool>(templateObject);
}

// The hidden copy wins while it exists; otherwise the template object is used. Null means neither
// is available, and MakeClone then turns to the store template.
engine::SceneObject* FastPool::SourceObject() const {
    if (engine::SceneObject* hidden = sceneSource.Get()) {
        return hidden;
    }
    return templateObject.Get();
}

bool FastPool::Init(engine::Transform* root) {
    if (!HasTemplate()) {
        engine::Log::Error("Creating pool with null prefab!");
        isValid = false;
        return false;
    }
    cached_internal = 0;
    cache.clear();
    cache.reserve(static_cast<std::size_t>(std::max(0, PreloadCount)));
    parentTransform = root;
    // HasTemplate has already ruled out both sources being empty, so the else branch can
    // dereference templateAsset.
    if (templateObject) {
        name = templateObject->name;
        id = useCustomID ? customID : templateObject->GetInstanceID();
    } else {
        name = templateAsset->name;
        id = useCustomID ? customID : TemplateIdentity::InstanceIdOf(*templateAsset);
    }
    sceneSource.Reset();
    if (WarmOnLoad) {
        // Reset just above makes this clone come from the real template; once sceneSource is
        // assigned, later clones are copied from the hidden object.
        if (engine::SceneObject* hidden = MakeClone(engine::Vector3::zero(), engine::Quaternion::identity(), root)) {
            hidden->name = name + "_SceneSource";
            hidden->SetActive(false);
            sceneSource = hidden;
        }
    }
    for (int i = 0; i < PreloadCount; ++i) {
        // Preloading goes through the normal return path, so capacity applies and each cached copy
        // is notified as returned. With PreloadCount 5 and Capacity 3, three copies are cached and
        // two destroyed.
        FastDestroy(MakeClone(engine::Vector3::zero(), engine::Quaternion::identity(), nullptr));
    }
    isValid = true;
    return true;
}

engine::SceneObject* FastPool::MakeClone(engine::Vector3 position, engine::Quaternion rotation,
                                         engine::Transform* parent) {
    engine::SceneObject* copy = nullptr;
    // The hidden copy or the template object may have been destroyed with
    // their scene; the store template, when there is one, still serves.
    if (engine::SceneObject* source = SourceObject()) {
        copy = engine::Instantiate(*source, position, rotation, nullptr);
    } else if (templateAsset) {
        copy = engine::Instantiate(*templateAsset, position, rotation, nullptr);
    }
    if (!copy) {
        return nullptr;
    }
    // Gives each clone the template's name, even when it was copied from the hidden source, whose
    // own name ends in _SceneSource.
    copy->name = name;
    if (parent) {
        copy->transform().SetParent(parent, false);
    }
    return copy;
}

engine::SceneObject* FastPool::FastInstantiate(engine::Transform* parent) {
    return FastInstantiate(engine::Vector3::zero(), engine::Quaternion::identity(), parent);
}

engine::SceneObject* FastPool::FastInstantiate(engine::Vector3 position, engine::Quaternion rotation,
                                               engine::Transform* parent) {
    // Newest first, dropping entries whose object has died. If A and B are cached and B was
    // destroyed elsewhere, B is popped with a warning and A is handed out.
    while (!cache.empty()) {
        engine::SceneObject* copy = cache.back().Get();
        cache.pop_back();
        --cached_internal;
        if (!copy) {
            engine::Log::Warning("The pool with the " + name +
                                 " prefab contains null entry. Don't destroy cached items manually!");
            continue;
        }
        engine::Transform& t = copy->transform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        if (parent) {
            t.SetParent(parent, false);
        }
        // Activated before the notification, so receivers run on an active object; FastDestroy
        // mirrors this by notifying before it deactivates.
        copy->SetActive(true);
        NotifyTaken(*copy);
        return copy;
    }
    engine::SceneObject* fresh = MakeClone(position, rotation, parent);
    // With WarmOnLoad the clone may come from the hidden source, which is inactive, so it is
    // switched on explicitly.
    if (fresh && WarmOnLoad) {
        fresh->SetActive(true);
    }
    return fresh;
}

void FastPool::FastDestroy(engine::SceneObject* copy) {
    if (!copy || !copy->IsAlive()) {
        engine::Log::Warning("Attempt to destroy a null object");
        return;
    }
    // A copy cached twice would later be handed to two takers at once.
    if (IsCached(*copy)) {
        engine::Log::Warning("The object " + copy->name + " is already in the pool with the " + name + " prefab");
        return;
    }
    // Zero or a negative capacity means no limit. With Capacity 2 and two copies cached, a third
    // is destroyed without a returned notification.
    if (Capacity > 0 && cached_internal >= Capacity) {
        engine::Destroy(copy);
        return;
    }
    // Cached before the notification goes out, so a receiver that returns the same copy again is
    // stopped by the IsCached check instead of recursing.
    cache.emplace_back(copy);
    ++cached_internal;
    if (ParentOnCache) {
        copy->transform().SetParent(parentTransform.Get(), false);
    }
    NotifyReturned(*copy);
    copy->SetActive(false);
}

void FastPool::FastDestroy(engine::Component* copy) {
    FastDestroy(copy ? &copy->gameObject() : nullptr);
}

// Linear in the cache size, and run on each return of a live copy, so very large caches make
// returning slower.
bool FastPool::IsCached(const engine::SceneObject& copy) const {
    return std::any_of(cache.begin(), cache.end(),
                       [&copy](const engine::Ref<engine::SceneObject>& entry) { return entry.Get() == &copy; });
}

bool FastPool::DestroyTopCached() {
    if (cache.empty()) {
        return false;
    }
    engine::SceneObject* copy = cache.back().Get();
    cache.pop_back();
    cached_internal = static_cast<int>(cache.size());
    engine::Destroy(copy);
    return true;
}

void FastPool::ClearCache() {
    // The condition does the work: each call destroys one entry, and false means the cache is
    // empty.
    while (DestroyTopCached()) {
    }
    cached_internal = 0;
}

engine::Routine FastPool::CoClearCache() {
    while (!cache.empty()) {
        // Waits before each destruction, spreading the cost: three cached copies take three waits.
        // Copies may be taken or returned meanwhile, so the loop rechecks the cache and
        // DestroyTopCached accepts an empty one.
        co_await engine::Wait::EndOfFrame();
        DestroyTopCached();
    }
    cached_internal = 0;
}

void FastPool::NotifyTaken(engine::SceneObject& copy) const {
    switch (NotificationType) {
    case PoolItemNotificationType::BroadcastMessage:
        Broadcast(copy, TAKEN_MESSAGE);
        break;
    case PoolItemNotificationType::SendMessage:
        copy.SendMessage(TAKEN_MESSAGE);
        break;
    case PoolItemNotificationType::Interface:
        // Interface mode calls only the components on the copy itself, so items on its children
        // are not told.
        ForEachPoolItem(copy, [](IFastPoolItem& item) { item.OnFastInstantiate(); });
        break;
    case PoolItemNotificationType::None:
        break;
    }
}

void FastPool::NotifyReturned(engine::SceneObject& copy) const {
    switch (NotificationType) {
    case PoolItemNotificationType::SendMessage:
        copy.SendMessage(RETURNED_MESSAGE);
        break;
    case PoolItemNotificationType::Interface:
        ForEachPoolItem(copy, [](IFastPoolItem& item) { item.OnFastDestroy(); });
        break;
    case PoolItemNotificationType::None:
    case PoolItemNotificationType::BroadcastMessage:
        break;
    }
}

} // namespace Zelmar::Core::Runtime::Pool
