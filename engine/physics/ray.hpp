#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

// A half-line: an origin and a unit direction (normalised on construction).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(towards.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
