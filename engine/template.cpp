/*
 * Turns templates or live objects into new object trees, and takes trees and single components
 * down again. The Instantiate overloads only pick the kind of source and an optional pose; Build
 * and Copy do the work between Lifecycle::BeginBuild and EndBuild, so values, children and pose
 * are in place before anything wakes. Destroying ends a life at once but leaves the memory to
 * queues in the shared runtime state.
 */
#include "engine/template.hpp"

#include "engine/behaviour.hpp"
#include "engine/detail/runtime.hpp"
#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"

namespace engine {

SceneObject* Templates::Build(const Template& t, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    Lifecycle::BeginBuild();
    SceneObject* root = t.createRoot ? t.createRoot(t.name, parent) : SceneObject::Create(t.name, parent);
    // Holds the template's address, not a copy, and Copy reads through it later, so the template
    // must outlive the objects built from it.
    root->sourceTemplate_ = &t;
    if (t.build) {
        t.build(*root);
    }
    // Placed after the build so it wins over a position the builder set; null keeps the builder's.
    if (pos) {
        root->transform().SetPosition(*pos);
    }
    if (rot) {
        root->transform().SetRotation(*rot);
    }
    Lifecycle::EndBuild();
    return root;
}

SceneObject* Templates::CopyTree(const SceneObject& src, Transform* parent) {
    // The copy gets a transform of the same kind (a rect stays a rect).
    SceneObject* dst = src.transform().NewObjectLikeThis(src.name, parent);
    dst->tag = src.tag;
    dst->SetLayer(src.layer());
    dst->transform().CopyLocalValuesFrom(src.transform());
    for (const auto& c : src.components()) {
        // The new object already has its transform, with the values copied above, so only the
        // other living components are cloned.
        if (c.get() == &src.transform() || !c->IsAlive()) {
            continue;
        }
        c->CloneInto(*dst);
    }
    for (int i = 0; i < src.transform().childCount(); ++i) {
        Transform* child = src.transform().GetChild(i);
        if (child && child->gameObject().IsAlive()) {
            CopyTree(child->gameObject(), &dst->transform());
        }
    }
    dst->SetActive(src.activeSelf());
    return dst;
}

SceneObject* Instantiate(const Template& source, Transform* parent) {
    return Templates::Build(source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation, Transform* parent) {
    return Templates::Build(source, parent, &position, &rotation);
}

SceneObject* Templates::Copy(const SceneObject& source, Transform* parent, const Vector3* pos,
                               const Quaternion* rot) {
    if (!source.IsAlive()) {
        Log::Error("Cannot copy an object that no longer exists");
        return nullptr;
    }
    Lifecycle::BeginBuild();
    SceneObject* root;
    // The builder runs afresh, so later changes to the source's components, children, tag or layer
    // do not carry over.
    if (const Template* t = source.sourceTemplate()) {
        root = t->createRoot ? t->createRoot(source.name, parent) : SceneObject::Create(source.name, parent);
        root->sourceTemplate_ = t;
        if (t->build) {
            t->build(*root);
        }
        // The builder may have renamed the root, so the source's name is set again.
        root->name = source.name;
        root->transform().CopyLocalValuesFrom(source.transform());
        root->SetActive(source.activeSelf());
    } else {
        root = CopyTree(source, parent);
    }
    if (pos) {
        root->transform().SetPosition(*pos);
    }
    if (rot) {
        root->transform().SetRotation(*rot);
    }
    Lifecycle::EndBuild();
    return root;
}

SceneObject* Instantiate(const SceneObject& source, Transform* parent) {
    return Templates::Copy(source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation, Transform* parent) {
    return Templates::Copy(source, parent, &position, &rotation);
}

void Destroy(SceneObject* object) {
    if (!object || !object->IsAlive()) {
        return;
    }
    Lifecycle::DestroyTree(*object);
    // Dead objects return above, so a second call cannot queue the same pointer twice.
    runtime::Get().pendingFree.push_back(object);
}

void Destroy(SceneObject* object, float delaySeconds) {
    if (!object || !object->IsAlive()) {
        return;
    }
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The Ref reads absent if the object dies sooner. A delay of 2.5 at time 10 gives a deadline
    // of 12.5, which comes no nearer while game time is frozen.
    runtime::Get().delayedDestroy.push_back({Ref<SceneObject>(object), Time::time + delaySeconds});
}

void Destroy(Component* component) {
    if (!component || !component->IsAlive()) {
        return;
    }
    SceneObject& owner = component->gameObject();
    if (component == &owner.transform()) {
        Log::Error("A Transform cannot be destroyed on its own; destroy '" + owner.name + "' instead");
        return;
    }
    // Behaviours end through Lifecycle; other components just leave the registry.
    if (auto* b = ComponentCast<Behaviour>(component)) {
        Lifecycle::DestroyBehaviour(*b);
    } else {
        ObjectRegistry::Release(*component);
    }
    runtime::Get().pendingComponentFree.push_back({&owner, component});
    Component::TouchHierarchy();
}

} // namespace engine
