#pragma once

#include "engine/component.hpp"
#include "engine/physics/bounds.hpp"
#include "engine/physics/collider_proxy.hpp"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class BroadPhase;

// Base of every physics shape attached to a scene object (box, sphere,
// capsule and the character mover). Its world placement follows the object's
// transform: position, rotation and lossy scale, re-read whenever the
// transform (or an ancestor) changed.
//
// A collider takes part in ray casts, overlaps, trigger contacts and moves
// while it is enabled and its object is active in the hierarchy; the object's
// layer is read at the moment of each query, so layer changes act at once.
// A trigger collider reports contacts (OnTriggerEnter/Stay/Exit) instead of
// blocking the character mover. Add colliders with SceneObject::AddComponent.
class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    // A disabled collider is invisible to queries, moves and contacts.
    void SetEnabled(bool value) {
        if (enabled_ != value) {
            enabled_ = value;
            ++changes_;
        }
    }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }
    // Enabled, alive and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The world-space box around the shape, current with the transform.
    Bounds bounds() const;

protected:
    Collider();
    // Subclasses call this after changing a shape value so the cached world
    // shape is rebuilt before the next use.
    void ShapeChanged() {
        ++shapeRevision_;
        ++changes_;
    }
    // Places the shape in the world from the object's current transform.
    virtual void BuildWorldShape(detail::WorldShape& out) const = 0;
    // Copies the base values (enabled, trigger) to a copy made by CloneInto.
    void CopyBaseTo(Collider& copy) const;

private:
    friend class PhysicsWorld;
    friend class BroadPhase;

    bool enabled_ = true;
    bool isTrigger_ = false;
    uint32_t shapeRevision_ = 1;
    detail::ColliderProxy proxy_;
    // Counts changes of any collider's shape, enabling or registration, so
    // the world can tell that nothing needs placing again.
    inline static uint64_t changes_ = 0;
};

} // namespace engine
