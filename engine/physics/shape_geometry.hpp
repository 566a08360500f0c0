#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/bounds.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine::detail {

// Narrow-phase geometry on world shapes. Touching counts as overlapping.

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p);
// The closest pair of points between segments p0-p1 and q0-q1.
void ClosestPointsOnSegments(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ);
// Squared distance between segment a-b and a box shape, with the closest pair.
float SegmentBoxDistanceSq(Vector3 a, Vector3 b, const WorldShape& box, Vector3& onSegment, Vector3& onBox);

// Whether the ray from `origin` along the unit `direction` reaches the box
// within `maxDistance` (a starting point inside counts).
bool RayReachesBounds(const Bounds& b, Vector3 origin, Vector3 direction, float maxDistance);
// First entry of the ray into the shape within `maxDistance`. A ray that
// starts inside the shape does not hit it: it is on its way out.
bool RaycastShape(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                  Vector3& normal);

bool SphereOverlapsShape(Vector3 center, float radius, const WorldShape& s);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// How far the capsule p0-p1 (radius r) sinks into `s`: true with the unit
// direction that pushes it out (away from `s`) and the distance to push,
// false when they do not overlap.
bool CapsulePenetration(Vector3 p0, Vector3 p1, float r, const WorldShape& s, Vector3& normal, float& depth);

} // namespace engine::detail
