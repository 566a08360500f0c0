#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/bounds.hpp"

#include <cstdint>

namespace engine {
class Transform;
}

namespace engine::detail {

// Spheres are capsules whose segment has shrunk to a point, so the geometry
// only ever deals with oriented boxes and "round segments".
enum class ShapeKind : uint8_t { Box, Capsule };

// A collider's shape placed in the world, derived from its transform's world
// position, rotation and lossy scale (shear from rotated, non-uniformly
// scaled parents is ignored, as everywhere in this engine).
struct WorldShape {
    ShapeKind kind = ShapeKind::Capsule;
    // Box: centre, unit axes and half sizes along them.
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;
    // Capsule: the core segment and the radius around it.
    Vector3 p0;
    Vector3 p1;
    float radius = 0.0f;
    Bounds bounds;
};

// Capsule axis numbers, as authored: 0 along x, 1 along y, 2 along z.
inline constexpr int AXIS_X = 0;
inline constexpr int AXIS_Y = 1;
inline constexpr int AXIS_Z = 2;

void MakeBoxShape(const Transform& t, Vector3 center, Vector3 size, WorldShape& out);
void MakeSphereShape(const Transform& t, Vector3 center, float radius, WorldShape& out);
// `height` is the full length tip to tip; a height below twice the radius
// makes a sphere, as in the editors this data comes from.
void MakeCapsuleShape(const Transform& t, Vector3 center, float radius, float height, int axis,
                      WorldShape& out);

} // namespace engine::detail
