/*
 * Stores a world-space box by its lowest and highest corners and answers point, overlap and growth
 * questions axis by axis. The tests assume min is no greater than max on each axis; nothing here
 * sorts the corners.
 */
#pragma once

#include "engine/math/vector3.hpp"

#include <algorithm>

namespace engine {

// An axis-aligned box in world space, kept as its two corners.
struct Bounds {
    Vector3 min;
    Vector3 max;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 minCorner, Vector3 maxCorner) : min(minCorner), max(maxCorner) {}

    constexpr Vector3 center() const { return (min + max) * 0.5f; }
    constexpr Vector3 size() const { return max - min; }
    // Half of size(), so center() plus or minus this gives the corners.
    constexpr Vector3 extents() const { return (max - min) * 0.5f; }

    // Points exactly on a face count as inside.
    constexpr bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Touching boxes intersect.
    constexpr bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    constexpr void Encapsulate(const Bounds& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
    }
    // The margin applies on both sides: a margin of 1 makes each side 2 longer.
    constexpr Bounds Expanded(float margin) const {
        return {min - Vector3(margin, margin, margin), max + Vector3(margin, margin, margin)};
    }
    constexpr bool operator==(const Bounds&) const = default;
};

} // namespace engine
