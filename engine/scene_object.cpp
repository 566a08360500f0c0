/*
 * Builds scene objects, links them into the tree and keeps their activity flags in step with it. A
 * new object gets its Transform as first component, then Attach hands ownership to the parent or,
 * for a root, to a scene. Structure and activity changes are noted in SceneChanges, while waking
 * and disabling behaviours is left to Lifecycle.
 */
#include "engine/scene_object.hpp"

#include "engine/behaviour.hpp"
#include "engine/detail/runtime.hpp"
#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/scene_changes.hpp"
#include "engine/scene_manager.hpp"

namespace engine {

namespace detail {
Scene* SceneForNewRoot(); // scene_manager.cpp
}

SceneObject::SceneObject(std::string objectName, std::unique_ptr<Transform> t) : name(std::move(objectName)) {
    // The raw pointer is read before ownership moves into components_, which keeps the transform
    // alive.
    transform_ = t.get();
    t->owner_ = this;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children go first so their components never outlive this object.
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Create(std::string objectName, Transform* parent) {
    std::unique_ptr<SceneObject> obj(new SceneObject(std::move(objectName), std::make_unique<Transform>()));
    return Attach(std::move(obj), parent);
}

// Only a root gets scene_; a child gets parentObject_ instead. An active child under an inactive
// parent starts with activeInHierarchy_ false.
SceneObject* SceneObject::Attach(std::unique_ptr<SceneObject> obj, Transform* parent) {
    SceneChanges::Note();
    SceneObject* raw = obj.get();
    if (parent) {
        SceneObject& p = parent->gameObject();
        raw->parentObject_ = &p;
        raw->activeInHierarchy_ = raw->activeSelf_ && p.activeInHierarchy_;
        p.children_.push_back(std::move(obj));
    } else {
        Scene* scene = detail::SceneForNewRoot();
        raw->scene_ = scene;
        raw->activeInHierarchy_ = raw->activeSelf_;
        scene->roots_.push_back(std::move(obj));
    }
    return raw;
}

void SceneObject::SettleTransform(SceneObject& object) { object.transform_->OnChanged(); }

// Climbs to the root, since scene_ on a child is not kept up to date.
Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parentObject_) {
        o = o->parentObject_;
    }
    return o->scene_;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31; '" + name + "' keeps layer " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

// Recomputes flags only and wakes nothing. Each object's own flag is set before the recursion
// because the children read it.
void SceneObject::RefreshHierarchyActivity() {
    SceneChanges::Note();
    bool parentActive = parentObject_ ? parentObject_->activeInHierarchy_ : true;
    activeInHierarchy_ = IsAlive() && activeSelf_ && parentActive;
    for (auto& c : children_) {
        if (c->IsAlive()) {
            c->RefreshHierarchyActivity();
        }
    }
}

void SceneObject::SetActive(bool active) {
    // With no change, or on an object being destroyed, the flag is stored but Lifecycle is not
    // called.
    if (activeSelf_ == active || !IsAlive()) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    SceneChanges::Note();
    bool parentActive = parentObject_ ? parentObject_->activeInHierarchy_ : true;
    if (!parentActive) {
        return; // nothing changes below an inactive parent
    }
    if (active) {
        Lifecycle::Activate(*this);
    } else {
        Lifecycle::Deactivate(*this);
    }
}

void SceneObject::AddComponentInternal(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Component::TouchHierarchy();
    auto* b = ComponentCast<Behaviour>(raw);
    if (!b || !activeInHierarchy_) {
        return;
    }
    // During a build the behaviour is queued rather than woken. Otherwise it wakes here, already
    // owned and listed, so its code can find it through GetComponent.
    if (Lifecycle::Building()) {
        runtime::Get().pendingWake.emplace_back(b);
    } else {
        Lifecycle::WakeBehaviour(*b);
    }
}

// Works from a snapshot, because a handler may add components and so invalidate an iteration over
// components_. Components added meanwhile miss this message.
void SceneObject::SendMessage(std::string_view message) {
    std::vector<Ref<Behaviour>> list;
    for (const auto& c : components_) {
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->IsAlive()) {
            list.emplace_back(b);
        }
    }
    for (auto& r : list) {
        // Checked again at delivery, as an earlier handler may have destroyed or disabled this
        // one.
        if (Behaviour* b = r.Get(); b && b->isActiveAndEnabled()) {
            b->ReceiveMessage(message);
        }
    }
}

} // namespace engine
