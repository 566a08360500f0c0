/*
 * Holds a ball's centre and radius in local space and has MakeSphereShape place them in the world
 * through the object's transform.
 */
#include "engine/physics/sphere_collider.hpp"

#include "engine/scene_object.hpp"

namespace engine {

SphereCollider::SphereCollider(Vector3 center, float radius) : center_(center), radius_(radius) {}

void SphereCollider::SetCenter(Vector3 value) {
    center_ = value;
    // The new value is stored first, so code reached from ShapeChanged reads it.
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

void SphereCollider::BuildWorldShape(detail::WorldShape& out) const {
    detail::MakeSphereShape(transform(), center_, radius_, out);
}

Component* SphereCollider::CloneInto(SceneObject& target) const {
    auto& copy = target.AddComponent<SphereCollider>(center_, radius_);
    CopyBaseTo(copy);
    return &copy;
}

} // namespace engine
