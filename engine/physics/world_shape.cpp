/*
 * Places box, sphere and capsule descriptions in the world by applying a transform's position,
 * rotation and lossy scale. Each builder writes the kind, the fields that kind uses and an
 * axis-aligned bounds enclosing the result. Fields of the other kind get neutral values, except
 * that the round shapes leave the axes as they were.
 */
#include "engine/physics/world_shape.hpp"

#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Component(Vector3 v, int axis) {
    return axis == AXIS_X ? v.x : (axis == AXIS_Y ? v.y : v.z);
}

Vector3 UnitAxis(int axis) {
    return axis == AXIS_X ? Vector3::right() : (axis == AXIS_Y ? Vector3::up() : Vector3::forward());
}

void RoundSegmentBounds(WorldShape& s) {
    Vector3 r(s.radius, s.radius, s.radius);
    Vector3 lo{std::min(s.p0.x, s.p1.x), std::min(s.p0.y, s.p1.y), std::min(s.p0.z, s.p1.z)};
    Vector3 hi{std::max(s.p0.x, s.p1.x), std::max(s.p0.y, s.p1.y), std::max(s.p0.z, s.p1.z)};
    s.bounds = {lo - r, hi + r};
}

} // namespace

void MakeBoxShape(const Transform& t, Vector3 center, Vector3 size, WorldShape& out) {
    Quaternion rot = t.rotation();
    Vector3 scale = t.lossyScale();
    out.kind = ShapeKind::Box;
    out.center = t.TransformPoint(center);
    out.axes[0] = rot * Vector3::right();
    out.axes[1] = rot * Vector3::up();
    out.axes[2] = rot * Vector3::forward();
    out.half = Abs(Vector3::Scale(size, scale)) * 0.5f;
    Vector3 e;
    // Each half axis adds its absolute reach on x, y and z. A cube with half size 1 turned 45
    // degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    for (int i = 0; i < 3; ++i) {
        Vector3 a = Abs(out.axes[i]) * Component(out.half, i);
        e += a;
    }
    out.bounds = {out.center - e, out.center + e};
    out.p0 = out.p1 = out.center;
    out.radius = 0.0f;
}

void MakeSphereShape(const Transform& t, Vector3 center, float radius, WorldShape& out) {
    Vector3 s = Abs(t.lossyScale());
    out.kind = ShapeKind::Capsule;
    out.center = t.TransformPoint(center);
    out.p0 = out.p1 = out.center;
    out.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    out.half = Vector3::zero();
    RoundSegmentBounds(out);
}

void MakeCapsuleShape(const Transform& t, Vector3 center, float radius, float height, int axis,
                      WorldShape& out) {
    axis = std::clamp(axis, AXIS_X, AXIS_Z);
    Vector3 s = Abs(t.lossyScale());
    float along = Component(s, axis);
    // The two axes other than the chosen one; the modulo wraps, so axis 2 yields 0 and 1.
    float across = std::max(Component(s, (axis + 1) % 3), Component(s, (axis + 2) % 3));
    out.kind = ShapeKind::Capsule;
    out.center = t.TransformPoint(center);
    out.radius = std::fabs(radius) * across;
    // The height includes both caps, so the radius comes off each half: height 2 and radius 0.5 at
    // scale 1 leave 0.5. A short capsule clamps to 0 and becomes a sphere.
    float halfCore = std::max(0.0f, std::fabs(height) * along * 0.5f - out.radius);
    Vector3 dir = t.rotation() * UnitAxis(axis);
    out.p0 = out.center - dir * halfCore;
    out.p1 = out.center + dir * halfCore;
    out.half = Vector3::zero();
    RoundSegmentBounds(out);
}

} // namespace engine::detail
