/*
 * Holds a capsule's local dimensions and axis and builds its world shape from them on demand. Each
 * setter marks the shape as changed, so several edits in a row cost no rebuild by themselves.
 */
#include "engine/physics/capsule_collider.hpp"

#include "engine/scene_object.hpp"

namespace engine {

CapsuleCollider::CapsuleCollider(Vector3 center, float radius, float height, CapsuleDirection direction)
    : center_(center), radius_(radius), height_(height), direction_(direction) {}

void CapsuleCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
    direction_ = value;
    ShapeChanged();
}

void CapsuleCollider::BuildWorldShape(detail::WorldShape& out) const {
    // The enum's values double as axis indices, X being 0 and Z being 2, so renumbering them would
    // turn the capsule.
    detail::MakeCapsuleShape(transform(), center_, radius_, height_, static_cast<int>(direction_), out);
}

Component* CapsuleCollider::CloneInto(SceneObject& target) const {
    auto& copy = target.AddComponent<CapsuleCollider>(center_, radius_, height_, direction_);
    // Enabled and trigger states are not constructor arguments and need this extra copy.
    CopyBaseTo(copy);
    return &copy;
}

} // namespace engine
