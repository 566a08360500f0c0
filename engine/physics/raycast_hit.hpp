#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

class Collider;
class Transform;

// What a ray cast found. `collider` is valid for the current frame only; keep
// a Ref if it must outlive the frame.
struct RaycastHit {
    Vector3 point;
    // Unit surface normal at `point`, facing the ray's origin side.
    Vector3 normal;
    // Distance from the ray's origin to `point` along the ray.
    float distance = 0.0f;
    Collider* collider = nullptr;

    // The transform of the hit collider's object, or nullptr for an empty hit.
    Transform* transform() const;
};

} // namespace engine
