#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

// The local axis a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A capsule `height` long tip to tip (never shorter than its diameter) and
// `radius` thick, centred on `center` and running along `direction` in the
// object's local space. Its radius scales with the larger of the two cross
// axes' scale, its length with the scale along `direction`.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(Vector3 center, float radius, float height,
                    CapsuleDirection direction = CapsuleDirection::Y);

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection value);

protected:
    void BuildWorldShape(detail::WorldShape& out) const override;
    Component* CloneInto(SceneObject& target) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace engine
