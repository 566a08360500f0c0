#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

// A box, `size` across, centred on `center` in the object's local space; it
// turns and scales with the object.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size);

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value);

protected:
    void BuildWorldShape(detail::WorldShape& out) const override;
    Component* CloneInto(SceneObject& target) const override;

private:
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
};

} // namespace engine
