#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

// A ball of `radius` around `center` (local space). Under a non-uniform
// scale it stays round, sized by the largest scale axis.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vector3 center, float radius);

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    void BuildWorldShape(detail::WorldShape& out) const override;
    Component* CloneInto(SceneObject& target) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
};

} // namespace engine
