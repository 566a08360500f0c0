#pragma once

#include "engine/physics/world_shape.hpp"

#include <cstdint>

namespace engine {
class Transform;
}

namespace engine::detail {

// What the physics world keeps on each collider: its shape as last placed,
// the key of the placement it was computed from, and its broad-phase cells.
struct ColliderProxy {
    WorldShape shape;
    // The collider's own transform, cached on first placement (a
    // component's object never changes).
    const Transform* transform = nullptr;
    // Hash of the transform chain's versions; a change means "re-place".
    uint64_t placementKey = 0;
    // Shape revision the cache was built from (0: never built).
    uint32_t builtRevision = 0;
    // Slot in the world's collider list.
    int registryIndex = -1;
    // Slot in the broad phase's member list, and the cell range it occupies.
    int memberIndex = -1;
    int cellMin[3] = {0, 0, 0};
    int cellMax[3] = {-1, -1, -1};
    // Too big for cells: checked by every query.
    bool large = false;
    // Last query that reported this collider (de-duplicates cell overlaps).
    uint32_t queryStamp = 0;
};

} // namespace engine::detail
