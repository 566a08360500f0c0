/*
 * Narrows box and ray queries to the colliders listed in nearby grid cells. Place turns a proxy's
 * bounds into a cell range and lists the collider in the matching buckets, or in a separate list
 * when the range is too large or not finite. Queries stamp each collider they report, which
 * removes duplicates without a set. The results are candidates only: unrelated cells can share a
 * bucket, and sharing a cell does not prove contact. The cell range stored in the proxy must stay
 * unchanged until Unlist has used it to undo the listing.
 */
#include "engine/physics/broad_phase.hpp"

#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Cell indices stay well inside int range however far out a shape drifts.
constexpr int CELL_LIMIT = 1 << 20;

// Floor, not truncation, keeps cells equally wide across zero: 3.0 falls in cell 1 and -0.5 in
// cell -1. The clamp comes before the cast because converting an out-of-range float to int is
// undefined.
int CellOf(float v) {
    float c = std::floor(v / BroadPhase::CELL_SIZE);
    return static_cast<int>(std::clamp(c, static_cast<float>(-CELL_LIMIT), static_cast<float>(CELL_LIMIT)));
}

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

void CellRange(const Bounds& b, int mn[3], int mx[3]) {
    mn[0] = CellOf(b.min.x);
    mn[1] = CellOf(b.min.y);
    mn[2] = CellOf(b.min.z);
    mx[0] = CellOf(b.max.x);
    mx[1] = CellOf(b.max.y);
    mx[2] = CellOf(b.max.z);
}

// Both ends are included, so a range from -1 to 1 on every axis holds 27 cells.
int64_t CellCount(const int mn[3], const int mx[3]) {
    int64_t n = 1;
    for (int i = 0; i < 3; ++i) {
        n *= static_cast<int64_t>(mx[i]) - mn[i] + 1;
    }
    return n;
}

float Coord(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

} // namespace

BroadPhase::BroadPhase() : buckets_(BUCKET_COUNT) {
    // Room for a few colliders in every cell from the start, so shots flying
    // into cells never visited before do not allocate mid-play.
    for (auto& bucket : buckets_) {
        bucket.reserve(BUCKET_RESERVE);
    }
}

std::vector<Collider*>& BroadPhase::Bucket(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    // The mask picks a bucket only because BUCKET_COUNT is a power of two. The unsigned casts let
    // negative cells wrap in a defined way.
    return buckets_[h & (BUCKET_COUNT - 1)];
}

// Zero is never handed out, since it is the mark a new proxy starts with.
uint32_t BroadPhase::NextStamp() {
    if (++stamp_ == 0) {
        // Wrapped: clear every mark so no stale one matches.
        for (Collider* c : members_) {
            c->proxy_.queryStamp = 0;
        }
        stamp_ = 1;
    }
    return stamp_;
}

void BroadPhase::Offer(Collider& c, uint32_t stamp, std::vector<Collider*>& out) {
    if (c.proxy_.queryStamp != stamp) {
        c.proxy_.queryStamp = stamp;
        out.push_back(&c);
    }
}

// The first range replaces the old span outright, because the span's values mean nothing while
// occupied_ is false.
void BroadPhase::Grow(const int mn[3], const int mx[3]) {
    if (!occupied_) {
        std::copy(mn, mn + 3, occupiedMin_);
        std::copy(mx, mx + 3, occupiedMax_);
        occupied_ = true;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        occupiedMin_[i] = std::min(occupiedMin_[i], mn[i]);
        occupiedMax_[i] = std::max(occupiedMax_[i], mx[i]);
    }
}

void BroadPhase::Unlist(Collider& c) {
    auto& p = c.proxy_;
    if (p.large) {
        auto it = std::find(large_.begin(), large_.end(), &c);
        if (it != large_.end()) {
            *it = large_.back();
            large_.pop_back();
        }
        p.large = false;
        return;
    }
    // Two cells of one collider may hash to the same bucket, which then lists it twice. Removing
    // one entry per cell matches the one push per cell in Place, so none is left behind.
    for (int x = p.cellMin[0]; x <= p.cellMax[0]; ++x) {
        for (int y = p.cellMin[1]; y <= p.cellMax[1]; ++y) {
            for (int z = p.cellMin[2]; z <= p.cellMax[2]; ++z) {
                auto& b = Bucket(x, y, z);
                auto it = std::find(b.begin(), b.end(), &c);
                if (it != b.end()) {
                    *it = b.back();
                    b.pop_back();
                }
            }
        }
    }
    // A second Unlist then visits no cells.
    p.cellMax[0] = p.cellMin[0] - 1; // empty range
}

void BroadPhase::Place(Collider& c) {
    auto& p = c.proxy_;
    const Bounds& b = p.shape.bounds;
    int mn[3];
    int mx[3];
    // When the bounds are not finite, mn and mx stay unset, so the conditions below test large
    // before reading them.
    bool large = !Finite(b);
    if (!large) {
        CellRange(b, mn, mx);
        large = CellCount(mn, mx) > MAX_CELLS_PER_MEMBER;
    }
    if (p.memberIndex < 0) {
        p.memberIndex = static_cast<int>(members_.size());
        members_.push_back(&c);
    } else if (large && p.large) {
        // Large members have no cells to update, so a move changes nothing here.
        return;
    } else if (!large && !p.large && std::equal(mn, mn + 3, p.cellMin) && std::equal(mx, mx + 3, p.cellMax)) {
        return;
    } else {
        // The old listing must go before the proxy's range is overwritten below, as Unlist finds
        // the buckets from that range.
        Unlist(c);
    }
    if (large) {
        p.large = true;
        large_.push_back(&c);
        return;
    }
    std::copy(mn, mn + 3, p.cellMin);
    std::copy(mx, mx + 3, p.cellMax);
    for (int x = mn[0]; x <= mx[0]; ++x) {
        for (int y = mn[1]; y <= mx[1]; ++y) {
            for (int z = mn[2]; z <= mx[2]; ++z) {
                Bucket(x, y, z).push_back(&c);
            }
        }
    }
    Grow(mn, mx);
}

void BroadPhase::Remove(Collider& c) {
    auto& p = c.proxy_;
    if (p.memberIndex < 0) {
        return;
    }
    Unlist(c);
    // The last member fills the freed slot, keeping removal constant-time. If the collider is
    // itself last, its index is rewritten here first, so setting it to -1 has to come afterwards.
    auto idx = static_cast<size_t>(p.memberIndex);
    Collider* last = members_.back();
    members_[idx] = last;
    last->proxy_.memberIndex = static_cast<int>(idx);
    members_.pop_back();
    p.memberIndex = -1;
    if (members_.empty()) {
        occupied_ = false;
    }
}

void BroadPhase::RecomputeOccupied() {
    occupied_ = false;
    for (Collider* c : members_) {
        if (!c->proxy_.large) {
            Grow(c->proxy_.cellMin, c->proxy_.cellMax);
        }
    }
}

// Large colliders are offered first, so they are reported even when the box misses the occupied
// span.
void BroadPhase::Query(const Bounds& box, std::vector<Collider*>& out) {
    out.clear();
    uint32_t stamp = NextStamp();
    for (Collider* c : large_) {
        Offer(*c, stamp, out);
    }
    if (!occupied_) {
        return;
    }
    // A box with an infinite or NaN corner has no usable cell range, so everyone is offered.
    if (!Finite(box)) {
        for (Collider* c : members_) {
            Offer(*c, stamp, out);
        }
        return;
    }
    int mn[3];
    int mx[3];
    CellRange(box, mn, mx);
    // Cells outside the occupied span list nobody. Clipping to it keeps a huge box from walking
    // empty space.
    for (int i = 0; i < 3; ++i) {
        mn[i] = std::max(mn[i], occupiedMin_[i]);
        mx[i] = std::min(mx[i], occupiedMax_[i]);
        if (mn[i] > mx[i]) {
            return;
        }
    }
    if (CellCount(mn, mx) > static_cast<int64_t>(members_.size())) {
        // Visiting the cells would cost more than looking at everyone.
        for (Collider* c : members_) {
            Offer(*c, stamp, out);
        }
        return;
    }
    for (int x = mn[0]; x <= mx[0]; ++x) {
        for (int y = mn[1]; y <= mx[1]; ++y) {
            for (int z = mn[2]; z <= mx[2]; ++z) {
                for (Collider* c : Bucket(x, y, z)) {
                    Offer(*c, stamp, out);
                }
            }
        }
    }
}

// Distances along the ray are multiples of `direction`, so maxDistance is in world units only when
// the direction has unit length.
void BroadPhase::QueryRay(Vector3 origin, Vector3 direction, float maxDistance, std::vector<Collider*>& out) {
    out.clear();
    uint32_t stamp = NextStamp();
    for (Collider* c : large_) {
        Offer(*c, stamp, out);
    }
    if (!occupied_) {
        return;
    }
    // Clip the ray to the occupied span of cells.
    float t0 = 0.0f;
    float t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = Coord(origin, i);
        float d = Coord(direction, i);
        float lo = static_cast<float>(occupiedMin_[i]) * CELL_SIZE;
        // A cell's index marks its lower edge, hence the added one: cell 3 covers 6 to 8.
        float hi = static_cast<float>(occupiedMax_[i] + 1) * CELL_SIZE;
        // A ray almost parallel to this pair of planes never crosses them usefully; it either
        // starts between them or misses the span.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo || o > hi) {
                return;
            }
            continue;
        }
        float a = (lo - o) / d;
        float b = (hi - o) / d;
        // A negative direction meets the upper plane first, so the two are swapped to keep a as
        // entry and b as exit.
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) {
            return;
        }
    }
    // Walk the cells the ray crosses, in order (Amanatides and Woo).
    Vector3 start = origin + direction * t0;
    int cell[3];
    int step[3];
    float tMax[3];
    float tDelta[3];
    // Each step moves one cell along one axis and never turns back, so the span's summed widths
    // bound the walk even if rounding upsets the distances.
    int span = 3;
    for (int i = 0; i < 3; ++i) {
        float p = Coord(start, i);
        float d = Coord(direction, i);
        // An entry point on the upper face belongs to the cell beyond it: at 8 CellOf gives 4
        // although the last occupied cell may be 3. The clamp brings it back inside.
        cell[i] = std::clamp(CellOf(p), occupiedMin_[i], occupiedMax_[i]);
        span += occupiedMax_[i] - occupiedMin_[i] + 1;
        if (d > 1e-12f) {
            step[i] = 1;
            // tMax is the distance at which the ray next leaves its cell on this axis, tDelta the
            // distance between such crossings. From 1 with direction 1, the ray leaves cell 0 at
            // distance 1 and then crosses every 2.
            tMax[i] = t0 + (static_cast<float>(cell[i] + 1) * CELL_SIZE - p) / d;
            tDelta[i] = CELL_SIZE / d;
        } else if (d < -1e-12f) {
            step[i] = -1;
            tMax[i] = t0 + (static_cast<float>(cell[i]) * CELL_SIZE - p) / d;
            tDelta[i] = -CELL_SIZE / d;
        } else {
            step[i] = 0;
            // Infinity keeps this axis from being chosen while another one still moves.
            tMax[i] = std::numeric_limits<float>::infinity();
            tDelta[i] = std::numeric_limits<float>::infinity();
        }
    }
    for (int guard = 0; guard < span; ++guard) {
        for (Collider* c : Bucket(cell[0], cell[1], cell[2])) {
            Offer(*c, stamp, out);
        }
        // The nearest crossing decides which neighbour comes next; ties go to the later axis.
        int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        if (tMax[axis] > t1) {
            break;
        }
        cell[axis] += step[axis];
        if (cell[axis] < occupiedMin_[axis] || cell[axis] > occupiedMax_[axis]) {
            break;
        }
        tMax[axis] += tDelta[axis];
    }
}

} // namespace engine
