#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/bounds.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// A uniform grid of cubic cells over world space, hashed into a fixed table
// of buckets, so a query only looks at colliders near it. A collider is listed
// in every cell its bounds touch; one spanning too many cells is kept aside
// and offered to every query instead. Nothing allocates once the buckets have
// grown to their working size.
class BroadPhase final {
public:
    static constexpr float CELL_SIZE = 2.0f;

    BroadPhase();

    // Lists the collider under its proxy's current bounds (the first call
    // adds it; later calls move it when its cells changed).
    void Place(Collider& c);
    void Remove(Collider& c);
    // Re-derives the span of occupied cells (it only grows between calls).
    void RecomputeOccupied();

    // Colliders whose cells touch `box`, each once, into `out` (cleared).
    void Query(const Bounds& box, std::vector<Collider*>& out);
    // Colliders whose cells the ray crosses within `maxDistance`, each once.
    void QueryRay(Vector3 origin, Vector3 direction, float maxDistance, std::vector<Collider*>& out);

    int memberCount() const { return static_cast<int>(members_.size()); }

private:
    static constexpr uint32_t BUCKET_COUNT = 1024;
    static constexpr int MAX_CELLS_PER_MEMBER = 64;
    static constexpr size_t BUCKET_RESERVE = 8;

    std::vector<Collider*>& Bucket(int x, int y, int z);
    void Unlist(Collider& c);
    void Grow(const int mn[3], const int mx[3]);
    uint32_t NextStamp();
    void Offer(Collider& c, uint32_t stamp, std::vector<Collider*>& out);

    std::vector<std::vector<Collider*>> buckets_;
    std::vector<Collider*> members_;
    std::vector<Collider*> large_;
    int occupiedMin_[3] = {0, 0, 0};
    int occupiedMax_[3] = {-1, -1, -1};
    bool occupied_ = false;
    uint32_t stamp_ = 0;
};

} // namespace engine
