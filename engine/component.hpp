#pragma once

#include "engine/object.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

// Engine component types that per-frame walks (drawing, UI order, group
// lookups) test for. Each is a bit a component carries from construction,
// so the test is a mask instead of a dynamic_cast, which compares type
// names along the hierarchy on every miss.
enum class ComponentKind : uint32_t {
    Behaviour = 1u << 0,
    Transform = 1u << 1,
    RectTransform = 1u << 2,
    CanvasGroup = 1u << 3,
    Canvas = 1u << 4,
    Graphic = 1u << 5,
    Image = 1u << 6,
    Text = 1u << 7,
    RectMask2D = 1u << 8,
    GraphicRaycaster = 1u << 9,
    Selectable = 1u << 10,
    MeshRenderer = 1u << 11,
    SpriteRenderer = 1u << 12,
    ParticleSystem = 1u << 13,
    Light = 1u << 14,
};

// Base of everything attached to a scene object. A component belongs to one
// object for its whole life; the object owns it.
class Component : public Object {
public:
    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // True when this component is of the kind (or derives from it).
    bool IsKind(ComponentKind kind) const { return (kinds_ & static_cast<uint32_t>(kind)) != 0; }

    // Bumped whenever a component is added, a component is destroyed on its
    // own, an object changes parent or a canvas group's flags change: state
    // derived from an object's ancestors (is a button pressable through its
    // groups?) is cached against it instead of re-derived every frame.
    static uint64_t hierarchyGeneration() { return hierarchyGeneration_; }
    static void TouchHierarchy() { ++hierarchyGeneration_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;
    // Called by the constructor of each class with a kind of its own.
    void MarkKind(ComponentKind kind) { kinds_ |= static_cast<uint32_t>(kind); }

    // Called by the object's copy path (an object not built from a template):
    // return a fresh component with this one's authored values, or nullptr if
    // the component cannot be copied (it is then left out with a warning).
    virtual Component* CloneInto(SceneObject& target) const;

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class Templates;
    SceneObject* owner_ = nullptr;
    uint32_t kinds_ = 0;
    static inline uint64_t hierarchyGeneration_ = 0;
};

// A class with a kind bit names itself as `KindClass` (a derived class
// without a bit of its own inherits the name, so the test below tells it
// apart and falls back to dynamic_cast for it).
template <class T>
concept KindTaggedComponent = requires {
    typename T::KindClass;
    T::KIND;
} && std::is_same_v<typename T::KindClass, std::remove_const_t<T>>;

namespace detail {
// What dynamic_cast<T*> from a C* answered for each dynamic type seen
// lately: whether it finds a T depends only on the object's dynamic type,
// so a miss (the common case of a scene-wide lookup) costs a type read and
// one compare instead of a walk over the type names of the hierarchy. A
// small table indexed by the type's address; a collision only asks
// dynamic_cast again. Main thread only, like the rest of the scene.
template <class T, class C>
struct CastVerdicts {
    struct Slot {
        const std::type_info* type = nullptr;
        bool found = false;
    };
    static constexpr size_t SLOTS = 32;
    static inline Slot slots[SLOTS];
};
} // namespace detail

// dynamic_cast<T*>(c), by the kind bit where T has one, else by the verdict
// remembered for c's dynamic type.
template <class T, class C>
T* ComponentCast(C* c) {
    if constexpr (KindTaggedComponent<std::remove_const_t<T>>) {
        return c && c->IsKind(std::remove_const_t<T>::KIND) ? static_cast<T*>(c) : nullptr;
    } else {
        if (c == nullptr) {
            return nullptr;
        }
        using Verdicts = detail::CastVerdicts<std::remove_const_t<T>, std::remove_const_t<C>>;
        const std::type_info* type = &typeid(*c);
        typename Verdicts::Slot& slot =
            Verdicts::slots[(reinterpret_cast<uintptr_t>(type) >> 4) % Verdicts::SLOTS];
        if (slot.type == type) {
            return slot.found ? dynamic_cast<T*>(c) : nullptr;
        }
        T* cast = dynamic_cast<T*>(c);
        slot.type = type;
        slot.found = cast != nullptr;
        return cast;
    }
}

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
