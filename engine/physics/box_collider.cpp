/*
 * Keeps a box's local centre and size and turns them into a world shape on request; each setter
 * calls ShapeChanged so the cached shape is rebuilt before its next use.
 */
#include "engine/physics/box_collider.hpp"

#include "engine/scene_object.hpp"

namespace engine {

BoxCollider::BoxCollider(Vector3 center, Vector3 size) : center_(center), size_(size) {}

void BoxCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    size_ = value;
    ShapeChanged();
}

void BoxCollider::BuildWorldShape(detail::WorldShape& out) const {
    detail::MakeBoxShape(transform(), center_, size_, out);
}

Component* BoxCollider::CloneInto(SceneObject& target) const {
    auto& copy = target.AddComponent<BoxCollider>(center_, size_);
    // The constructor carries only centre and size, so the base flags are copied separately.
    CopyBaseTo(copy);
    return &copy;
}

} // namespace engine
