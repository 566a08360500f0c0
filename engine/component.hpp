#pragma once

#include "engine/object.hpp"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

// Base of everything attached to a scene object. A component belongs to one
// object for its whole life; the object owns it.
class Component : public Object {
public:
    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

    // Called by the object's copy path (an object not built from a template):
    // return a fresh component with this one's authored values, or nullptr if
    // the component cannot be copied (it is then left out with a warning).
    virtual Component* CloneInto(SceneObject& target) const;

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class Templates;
    SceneObject* owner_ = nullptr;
};

} // namespace engine

#include "engine/scene_object.hpp" // template bodies need the complete object

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
} // namespace engine
