#pragma once

#include "engine/object.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;
struct Template;
namespace runtime {
void FreePending();
}

// A named object in a scene: an activity flag, a layer (0–31), a tag, one
// Transform and any number of components. Its parent (or its scene, for a
// root) owns it; it owns its children and components.
class SceneObject final : public Object {
public:
    // Creates an active object under `parent`, or at the root of the active
    // scene. Outside a build (scene load, Instantiate) it wakes at once.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a Transform subclass (the UI's rect transform).
    template <class TTransform>
    static SceneObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() const { return *transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes, enables and disables the behaviours of the subtree
    // whose state really changes (parents before children when enabling,
    // children before parents when disabling). Deactivation stops routines.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return !IsAlive(); }

    // Adds a component constructed from `args`. On an active object outside
    // a build the component wakes before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The children in sibling order (Transform::GetChild, without a call per
    // child, for walks over whole scenes).
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // Calls ReceiveMessage(name) on every enabled behaviour of this object.
    void SendMessage(std::string_view message);

    // The template this object was built from, or nullptr.
    const Template* sourceTemplate() const { return sourceTemplate_; }

private:
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;
    friend class Scene;
    friend class Engine;
    friend class Templates;
    friend void runtime::FreePending();

    SceneObject(std::string objectName, std::unique_ptr<Transform> t);
    static SceneObject* Attach(std::unique_ptr<SceneObject> object, Transform* parent);
    static void SettleTransform(SceneObject& object);
    void AddComponentInternal(std::unique_ptr<Component> c);
    void RefreshHierarchyActivity();

    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    SceneObject* parentObject_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    const Template* sourceTemplate_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

} // namespace engine

#include "engine/component.hpp"
#include "engine/transform.hpp"

namespace engine {

template <class TTransform>
SceneObject* SceneObject::CreateWith(std::string objectName, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    std::unique_ptr<SceneObject> obj(new SceneObject(std::move(objectName), std::make_unique<TTransform>()));
    SceneObject* made = Attach(std::move(obj), parent);
    // Lets a derived transform settle against its new parent (a rect takes
    // its place in the parent's rectangle).
    SettleTransform(*made);
    return made;
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponentInternal(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (auto* t = ComponentCast<T>(c.get())) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (auto* t = ComponentCast<T>(c.get())) {
                out.push_back(t);
            }
        }
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (IsAlive()) {
        if (T* t = GetComponent<T>()) {
            return t;
        }
    }
    for (const auto& child : children_) {
        if (!child->IsAlive()) {
            continue;
        }
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    GetComponents<T>(out);
    for (const auto& child : children_) {
        if (child->IsAlive()) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObject_) {
        if (T* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

} // namespace engine
