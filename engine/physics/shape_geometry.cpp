/*
 * Computes ray entries, overlaps, closest points and penetration for world-space boxes and
 * capsules. A capsule is a core segment with a radius, so its tests reduce to distances from that
 * segment, and a zero-length core acts as a sphere. Box tests move the other shape into the box's
 * own axes, where the box spans -half to +half, and turn the results back to world space. That
 * keeps distances intact only while the axes are unit length and perpendicular. Ray directions
 * must be unit length too. The only state kept between calls is a small per-thread memo of
 * segment-to-box searches.
 */
#include "engine/physics/shape_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::detail {

namespace {

// Against a squared length this means a length of 1e-6; the slab tests compare it with a single
// direction component instead.
constexpr float TINY = 1e-12f;

Vector3 ToBoxLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

// A direction has no position, so unlike ToBoxLocal this does not subtract the centre.
Vector3 DirToBoxLocal(const WorldShape& box, Vector3 d) {
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

Vector3 DirFromBoxLocal(const WorldShape& box, Vector3 l) {
    return box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}

// A point inside the box comes back unchanged. The half sizes must not be negative, since
// std::clamp needs its low bound at or below its high one.
Vector3 ClampToBox(Vector3 p, Vector3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

float PointBoxDistanceSqLocal(Vector3 p, Vector3 h) {
    // For p = (3, 0.5, 0) and h = (1, 1, 1) the clamped point is (1, 0.5, 0), giving a squared
    // distance of 4. Inside the box the result is 0.
    return (p - ClampToBox(p, h)).SqrMagnitude();
}

// The last few searches and their answers. A character at rest asks the same
// questions of the ground under it every step (the move and the ground probe
// of each of its moves), and a search costs some forty distance evaluations;
// the inputs are compared bit for bit, so an answer from here is the one the
// search would give.
class SegmentBoxMemo {
public:
    using Key = std::array<uint32_t, 9>;

    static Key MakeKey(Vector3 a, Vector3 b, Vector3 h) {
        float v[9] = {a.x, a.y, a.z, b.x, b.y, b.z, h.x, h.y, h.z};
        // Along an axis where the segment does not move and lies within the
        // box, the distance gains exactly nothing whatever the coordinate:
        // such questions are one question. (A character walking on flat
        // ground asks it with a new x every step.)
        for (int i = 0; i < 3; ++i) {
            if (v[i] == v[i + 3] && v[i] >= -v[i + 6] && v[i] <= v[i + 6]) {
                v[i] = 0.0f;
                v[i + 3] = 0.0f;
            }
        }
        Key k;
        // Compared as bits, 0.0 and -0.0 count as different, which costs at most a repeated search
        // and never gives a wrong answer.
        std::memcpy(k.data(), v, sizeof v);
        return k;
    }
    bool Find(const Key& k, float& t) const {
        // Only slots already written are compared, so a default entry cannot pass for an answer.
        for (size_t i = 0; i < used_; ++i) {
            if (entries_[i].key == k) {
                t = entries_[i].t;
                return true;
            }
        }
        return false;
    }
    void Put(const Key& k, float t) {
        // The slots form a ring in which the oldest answer is overwritten. `used_` climbs 1, 2, 3,
        // then becomes 4 when `next_` wraps to 0, and stays there.
        entries_[next_] = {k, t};
        next_ = (next_ + 1) % SIZE;
        used_ = std::max(used_, next_ == 0 ? SIZE : next_);
    }

private:
    static constexpr size_t SIZE = 4;
    struct Entry {
        Key key;
        // Only the parameter is stored, not a point: callers rebuild the points from their own
        // coordinates, which a key with zeroed axes no longer holds.
        float t;
    };
    std::array<Entry, SIZE> entries_{};
    size_t next_ = 0;
    size_t used_ = 0;
};

float SearchSegmentBoxParameterLocal(Vector3 a, Vector3 b, Vector3 h);

float SegmentBoxParameterLocal(Vector3 a, Vector3 b, Vector3 h) {
    // One memo per thread, so no locking is needed.
    thread_local SegmentBoxMemo memo;
    const SegmentBoxMemo::Key key = SegmentBoxMemo::MakeKey(a, b, h);
    float t = 0.0f;
    if (!memo.Find(key, t)) {
        t = SearchSegmentBoxParameterLocal(a, b, h);
        memo.Put(key, t);
    }
    return t;
}

// The distance from a point moving along a segment to a convex box is a
// convex function of the segment parameter, so a golden-section search
// finds its minimum; 40 rounds shrink the bracket below float precision.
float SearchSegmentBoxParameterLocal(Vector3 a, Vector3 b, Vector3 h) {
    Vector3 ab = b - a;
    // A core without length is a single point, so any parameter gives the same place.
    if (ab.SqrMagnitude() < TINY) {
        return 0.0f;
    }
    auto f = [&](float t) { return PointBoxDistanceSqLocal(a + ab * t, h); };
    // With this ratio one inner point can be reused, so a round needs one new evaluation. From [0,
    // 1] the points are 0.382 and 0.618; if the right part is dropped, 0.382 sits at 0.618 of the
    // new range and becomes its x2.
    constexpr float G = 0.618033988749895f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - G * (hi - lo);
    float x2 = lo + G * (hi - lo);
    float f1 = f(x1);
    float f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - G * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + G * (hi - lo);
            f2 = f(x2);
        }
    }
    float t = 0.5f * (lo + hi);
    float best = f(t);
    // The middle of the bracket only comes close to an end, so both ends are tried as they are. A
    // core whose nearest point is an end then gets exactly 0 or 1.
    if (float f0 = f(0.0f); f0 < best) {
        t = 0.0f;
        best = f0;
    }
    if (f(1.0f) < best) {
        t = 1.0f;
    }
    return t;
}

float SegmentDistanceSq(Vector3 a, Vector3 b, Vector3 p) {
    return (p - ClosestPointOnSegment(a, b, p)).SqrMagnitude();
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    Vector3 d = b.center - a.center;
    auto separated = [&](Vector3 axis) {
        if (axis.SqrMagnitude() < 1e-10f) {
            return false; // parallel edges: covered by the face axes
        }
        // The reach of each box along the axis. The axis need not be unit length, because both
        // sides of the comparison scale with it.
        float ra = a.half.x * std::fabs(Vector3::Dot(a.axes[0], axis)) +
                   a.half.y * std::fabs(Vector3::Dot(a.axes[1], axis)) +
                   a.half.z * std::fabs(Vector3::Dot(a.axes[2], axis));
        float rb = b.half.x * std::fabs(Vector3::Dot(b.axes[0], axis)) +
                   b.half.y * std::fabs(Vector3::Dot(b.axes[1], axis)) +
                   b.half.z * std::fabs(Vector3::Dot(b.axes[2], axis));
        // Strictly greater, so boxes that just touch overlap: half sizes of 1 and centres 2 apart
        // give 2 > 2, which is false.
        return std::fabs(Vector3::Dot(d, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(a.axes[i]) || separated(b.axes[i])) {
            return false;
        }
    }
    // Two boxes can be apart although none of the six face axes shows it, as when edge passes
    // edge; the nine cross products cover that.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(Vector3::Cross(a.axes[i], b.axes[j]))) {
                return false;
            }
        }
    }
    return true;
}

// Entry distance of a ray into a sphere, for an origin outside it.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.SqrMagnitude() - r * r;
    // An origin outside the sphere and heading away from its centre cannot hit.
    if (cc > 0.0f && b > 0.0f) {
        return false;
    }
    float disc = b * b - cc;
    if (disc < 0.0f) {
        return false;
    }
    // Five units before the centre of a sphere of radius 1, b is -5, cc is 24 and disc is 1, so t
    // is 4. The max gives 0 for an origin already inside this sphere.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool RayRoundSegment(const WorldShape& s, Vector3 o, Vector3 d, float& t) {
    float r = s.radius;
    // A ray starting inside the capsule reports nothing. One starting exactly on the surface goes
    // on, as the comparison is strict.
    if (SegmentDistanceSq(s.p0, s.p1, o) < r * r) {
        return false;
    }
    float best = std::numeric_limits<float>::infinity();
    float candidate = 0.0f;
    if (RaySphere(o, d, s.p0, r, candidate)) {
        best = std::min(best, candidate);
    }
    Vector3 ba = s.p1 - s.p0;
    float len = ba.Magnitude();
    // A shorter core is treated as the one sphere at p0, which also avoids dividing by a length
    // near zero below.
    if (len > 1e-6f) {
        if (RaySphere(o, d, s.p1, r, candidate)) {
            best = std::min(best, candidate);
        }
        // The capsule is the union of its two end spheres and the open
        // cylinder between them, so its first entry is the first entry into
        // any of the three.
        Vector3 u = ba / len;
        Vector3 oc = o - s.p0;
        // Removing the part along the core turns the cylinder into a circle test in the plane
        // across it.
        Vector3 dPerp = d - u * Vector3::Dot(d, u);
        Vector3 ocPerp = oc - u * Vector3::Dot(oc, u);
        float a = dPerp.SqrMagnitude();
        // A ray parallel to the core cannot enter through the side, only through an end sphere.
        if (a > TINY) {
            float b = Vector3::Dot(dPerp, ocPerp);
            float c = ocPerp.SqrMagnitude() - r * r;
            float disc = b * b - a * c;
            if (disc >= 0.0f) {
                float tc = (-b - std::sqrt(disc)) / a;
                float y = Vector3::Dot(oc + d * tc, u);
                // The quadratic describes an endless cylinder, so an entry counts only if it lies
                // between the two ends and not behind the origin.
                if (tc >= 0.0f && y >= 0.0f && y <= len) {
                    best = std::min(best, tc);
                }
            }
        }
    }
    if (!(best < std::numeric_limits<float>::infinity())) {
        return false;
    }
    t = best;
    return true;
}

bool RayBox(const WorldShape& box, Vector3 origin, Vector3 direction, float& t, Vector3& normal) {
    Vector3 o = ToBoxLocal(box, origin);
    Vector3 d = DirToBoxLocal(box, direction);
    const float oc[3] = {o.x, o.y, o.z};
    const float dc[3] = {d.x, d.y, d.z};
    const float hc[3] = {box.half.x, box.half.y, box.half.z};
    if (std::fabs(oc[0]) < hc[0] && std::fabs(oc[1]) < hc[1] && std::fabs(oc[2]) < hc[2]) {
        return false; // starts inside
    }
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing would give infinities or NaN.
        if (std::fabs(dc[i]) < TINY) {
            if (oc[i] < -hc[i] || oc[i] > hc[i]) {
                return false;
            }
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / dc[i];
        float t2 = (hc[i] - oc[i]) / dc[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        // The box is entered when the last pair of faces is crossed, so the largest t1 names the
        // face. With half sizes of 1 and a ray from x = -5 along +x, t1 is 4, t2 is 6 and the
        // normal is -x.
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = dc[i] > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t2);
    }
    // Misses if there was no usable direction, if one pair of faces is left before another is
    // reached, or if the entry lies behind the origin. An entry at exactly 0 is a hit.
    if (enterAxis < 0 || enter > exit || enter < 0.0f) {
        return false;
    }
    t = enter;
    normal = box.axes[enterAxis] * enterSign;
    return true;
}

} // namespace

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    if (len2 < TINY) {
        return a;
    }
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

void ClosestPointsOnSegments(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
    Vector3 d1 = p1 - p0;
    Vector3 d2 = q1 - q0;
    Vector3 r = p0 - q0;
    float a = d1.SqrMagnitude();
    float e = d2.SqrMagnitude();
    float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a < TINY && e < TINY) {
        onP = p0;
        onQ = q0;
        return;
    }
    if (a < TINY) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e < TINY) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and s starts at 0; t is then solved
            // to match.
            s = denom > TINY ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the segment it is pinned to that end and s is solved again for it,
            // since the earlier s belonged to the unpinned t.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

float SegmentBoxDistanceSq(Vector3 a, Vector3 b, const WorldShape& box, Vector3& onSegment, Vector3& onBox) {
    Vector3 la = ToBoxLocal(box, a);
    Vector3 lb = ToBoxLocal(box, b);
    float t = SegmentBoxParameterLocal(la, lb, box.half);
    Vector3 lp = la + (lb - la) * t;
    Vector3 lq = ClampToBox(lp, box.half);
    // Moving into box space keeps proportions, so the same t applies to the world-space ends.
    onSegment = a + (b - a) * t;
    onBox = box.center + DirFromBoxLocal(box, lq);
    return (lp - lq).SqrMagnitude();
}

bool RayReachesBounds(const Bounds& b, Vector3 origin, Vector3 direction, float maxDistance) {
    // Starting at 0 instead of minus infinity lets bounds that contain the origin pass; the exact
    // test decides about those.
    float enter = 0.0f;
    float exit = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z};
    const float hi[3] = {b.max.x, b.max.y, b.max.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < TINY) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (lo[i] - o[i]) * inv;
        float t2 = (hi[i] - o[i]) * inv;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) {
            return false;
        }
    }
    return true;
}

bool RaycastShape(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                  Vector3& normal) {
    float t = 0.0f;
    if (s.kind == ShapeKind::Box) {
        if (!RayBox(s, origin, direction, t, normal)) {
            return false;
        }
    } else {
        if (!RayRoundSegment(s, origin, direction, t)) {
            return false;
        }
        Vector3 p = origin + direction * t;
        Vector3 n = p - ClosestPointOnSegment(s.p0, s.p1, p);
        // If the hit lies on the core itself, as with a radius near zero, there is no outward
        // direction, so the normal faces back along the ray.
        normal = n.SqrMagnitude() > TINY ? n.Normalized() : -direction;
    }
    // `normal` may already have been written here while `distance` has not, so neither is
    // meaningful when the result is false.
    if (t > maxDistance) {
        return false;
    }
    distance = t;
    return true;
}

bool SphereOverlapsShape(Vector3 center, float radius, const WorldShape& s) {
    if (s.kind == ShapeKind::Box) {
        return PointBoxDistanceSqLocal(ToBoxLocal(s, center), s.half) <= radius * radius;
    }
    float reach = radius + s.radius;
    return SegmentDistanceSq(s.p0, s.p1, center) <= reach * reach;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
        return BoxesOverlap(a, b);
    }
    // Sorts a mixed pair into box and capsule, so the order of the arguments does not matter.
    if (a.kind == ShapeKind::Box || b.kind == ShapeKind::Box) {
        const WorldShape& box = a.kind == ShapeKind::Box ? a : b;
        const WorldShape& cap = a.kind == ShapeKind::Box ? b : a;
        Vector3 onSeg;
        Vector3 onBox;
        return SegmentBoxDistanceSq(cap.p0, cap.p1, box, onSeg, onBox) <= cap.radius * cap.radius;
    }
    Vector3 pa;
    Vector3 pb;
    ClosestPointsOnSegments(a.p0, a.p1, b.p0, b.p1, pa, pb);
    float reach = a.radius + b.radius;
    return (pa - pb).SqrMagnitude() <= reach * reach;
}

bool CapsulePenetration(Vector3 p0, Vector3 p1, float r, const WorldShape& s, Vector3& normal, float& depth) {
    if (s.kind == ShapeKind::Capsule) {
        Vector3 onCapsule;
        Vector3 onOther;
        ClosestPointsOnSegments(p0, p1, s.p0, s.p1, onCapsule, onOther);
        float reach = r + s.radius;
        Vector3 gap = onCapsule - onOther;
        float d2 = gap.SqrMagnitude();
        // Mere touching is not penetration here, whereas ShapesOverlap counts it as contact.
        if (d2 >= reach * reach) {
            return false;
        }
        float d = std::sqrt(d2);
        // `normal` is the way to push the tested capsule out of s. Crossing cores give no
        // direction, so up is chosen. With radii of 0.5 each and cores 0.7 apart, the depth is
        // 0.3.
        normal = d > 1e-6f ? gap / d : Vector3::up();
        depth = reach - d;
        return true;
    }
    Vector3 la = ToBoxLocal(s, p0);
    Vector3 lb = ToBoxLocal(s, p1);
    float t = SegmentBoxParameterLocal(la, lb, s.half);
    Vector3 lp = la + (lb - la) * t;
    Vector3 gap = lp - ClampToBox(lp, s.half);
    float d2 = gap.SqrMagnitude();
    if (d2 >= r * r) {
        return false;
    }
    // The core is outside the box, so the gap itself gives the direction. At a gap near zero,
    // dividing by it would give an unreliable normal.
    if (d2 > 1e-10f) {
        float d = std::sqrt(d2);
        normal = DirFromBoxLocal(s, gap / d);
        depth = r - d;
        return true;
    }
    // The core itself is inside the box: push out along the box axis that
    // needs the shortest move, judged on the whole capsule's extent.
    const float a[3] = {la.x, la.y, la.z};
    const float b[3] = {lb.x, lb.y, lb.z};
    const float h[3] = {s.half.x, s.half.y, s.half.z};
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestLocal = Vector3::up();
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(a[i], b[i]) - r;
        float hi = std::max(a[i], b[i]) + r;
        // `up` lifts the capsule's low end to the high face, `down` lowers its high end to the low
        // face. For a half size of 2, a core from 1 to 3 and r = 0.5, up is 1.5 and down is 5.5.
        float up = h[i] - lo;
        float down = hi + h[i];
        Vector3 axis = i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
        // Strict comparisons settle ties in favour of the earlier axis, and of plus over minus.
        if (up < best) {
            best = up;
            bestLocal = axis;
        }
        if (down < best) {
            best = down;
            bestLocal = -axis;
        }
    }
    normal = DirFromBoxLocal(s, bestLocal);
    depth = best;
    return true;
}

} // namespace engine::detail
