#include "engine/ui/focus_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Offsets smaller than this (screen pixels) count as level.
constexpr float LEVEL = 1.0f;
// Sideways offset counts this many times the distance ahead, so the control
// straight ahead wins over a nearer one off to the side.
constexpr float SIDE_WEIGHT = 2.0f;
// Ahead means no farther to the side than ahead: each other control lies in
// the quarter of the screen of one direction, so every one can be reached.
constexpr float CONE = 1.0f;

struct Axes {
    float ahead;
    float side;
};

Axes Along(Vector2 from, Vector2 to, FocusGeometry::Direction d) {
    const Vector2 v = to - from;
    switch (d) {
    case FocusGeometry::Direction::Up: return {v.y, v.x};
    case FocusGeometry::Direction::Down: return {-v.y, v.x};
    case FocusGeometry::Direction::Left: return {-v.x, v.y};
    case FocusGeometry::Direction::Right: return {v.x, v.y};
    }
    return {0.0f, 0.0f};
}

// How far to the side of the travel line from `origin` the rectangle lies:
// 0 when the line passes through it, so a wide control straight ahead is in
// line wherever its centre sits (Mute under the volume's "-", Play under a
// map node at its end).
float SideGap(Vector2 origin, const Rect& r, FocusGeometry::Direction d) {
    const bool vertical = d == FocusGeometry::Direction::Up || d == FocusGeometry::Direction::Down;
    const float at = vertical ? origin.x : origin.y;
    const float low = vertical ? r.x : r.y;
    const float high = low + (vertical ? r.width : r.height);
    return std::max({0.0f, low - at, at - high});
}

// Half the rectangle's extent across the direction of travel.
float HalfBand(const Rect& r, FocusGeometry::Direction d) {
    const bool vertical = d == FocusGeometry::Direction::Up || d == FocusGeometry::Direction::Down;
    return 0.5f * (vertical ? r.width : r.height);
}

} // namespace

int FocusGeometry::Next(const std::vector<Rect>& rects, int from, Direction direction) {
    const int count = static_cast<int>(rects.size());
    if (from < 0 || from >= count) {
        return First(rects);
    }
    const Vector2 origin = rects[static_cast<size_t>(from)].center();
    int best = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (i == from) {
            continue;
        }
        const Axes a = Along(origin, rects[static_cast<size_t>(i)].center(), direction);
        const float side = SideGap(origin, rects[static_cast<size_t>(i)], direction);
        if (a.ahead < LEVEL || side > CONE * a.ahead) {
            continue;
        }
        const float score = a.ahead + SIDE_WEIGHT * side;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best >= 0) {
        return best;
    }
    // Wrap: the farthest behind, in the same row or column.
    const float band = HalfBand(rects[static_cast<size_t>(from)], direction);
    float farthest = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (i == from) {
            continue;
        }
        const Axes a = Along(origin, rects[static_cast<size_t>(i)].center(), direction);
        if (a.ahead > -LEVEL || std::fabs(a.side) > band) {
            continue;
        }
        if (best < 0 || a.ahead < farthest) {
            best = i;
            farthest = a.ahead;
        }
    }
    return best >= 0 ? best : from;
}

int FocusGeometry::First(const std::vector<Rect>& rects) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const Vector2 c = rects[static_cast<size_t>(i)].center();
        const Vector2 b = rects[static_cast<size_t>(best)].center();
        if (c.y > b.y + LEVEL || (std::fabs(c.y - b.y) <= LEVEL && c.x < b.x)) {
            best = i;
        }
    }
    return best;
}

} // namespace engine
