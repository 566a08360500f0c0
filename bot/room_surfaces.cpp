#include "bot/room_surfaces.hpp"

#include "gameplay/map.hpp"

#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
// A jump rises 4 units; the bot plans with a margin below that.
constexpr float MAX_RISE = 3.6f;
// Horizontal reach of one jump onto a higher platform, and the margin kept
// from a platform's ends when standing or taking off.
constexpr float JUMP_REACH = 3.0f;
constexpr float EDGE_MARGIN = 0.3f;
// A walk off an edge: the step past it, and the time it costs beyond the fall.
constexpr float STEP_OFF = 0.55f;
constexpr float JUMP_SECONDS = 1.0f;
constexpr float GRAVITY = 18.0f; // 2 x the character's gravity
constexpr float SPEED = 6.0f;
} // namespace

bool RoomSurfaces::Read(const Map& room) {
    surfaces_.clear();
    for (size_t i = 0; i < room.platforms.size(); ++i) {
        const engine::Transform* p = room.platforms[i].Get();
        if (p == nullptr) {
            surfaces_.push_back({0.0f, 0.0f, -1000.0f, false});
            continue;
        }
        const engine::Vector3 c = p->position();
        const engine::Vector3 s = p->localScale();
        Surface surface{c.x - 0.5f * s.x, c.x + 0.5f * s.x, c.y + 0.5f * s.y, i + 1 == room.platforms.size()};
        if (surface.floor) {
            surface.left = std::max(surface.left, -WALL_X);
            surface.right = std::min(surface.right, WALL_X);
        }
        surfaces_.push_back(surface);
    }
    cost_.assign(surfaces_.size(), INF);
    costsFrom_ = -1;
    goal_ = -1;
    BuildColumns();
    BuildExits();
    // Costs worked out for the old surfaces mean nothing for these.
    for (Remembered& r : remembered_) {
        r.goal = -1;
    }
    return !surfaces_.empty();
}

void RoomSurfaces::BuildColumns() {
    columnSurfaces_.clear();
    columnFirst_.clear();
    allSurfaces_.clear();
    const float width = 2.0f * WALL_X / static_cast<float>(COLUMNS);
    for (int c = 0; c < COLUMNS; ++c) {
        columnFirst_.push_back(static_cast<int>(columnSurfaces_.size()));
        // A column a little wider than its share, so rounding at its edges
        // never leaves out a surface that holds a point inside it.
        const float lo = -WALL_X + width * static_cast<float>(c) - 0.01f;
        const float hi = -WALL_X + width * static_cast<float>(c + 1) + 0.01f;
        const size_t from = columnSurfaces_.size();
        for (size_t i = 0; i < surfaces_.size(); ++i) {
            if (surfaces_[i].left <= hi && surfaces_[i].right >= lo) {
                columnSurfaces_.push_back(static_cast<int>(i));
            }
        }
        std::stable_sort(columnSurfaces_.begin() + static_cast<std::ptrdiff_t>(from), columnSurfaces_.end(),
                         [this](int a, int b) { return Higher(a, b); });
    }
    columnFirst_.push_back(static_cast<int>(columnSurfaces_.size()));
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        allSurfaces_.push_back(static_cast<int>(i));
    }
    std::stable_sort(allSurfaces_.begin(), allSurfaces_.end(), [this](int a, int b) { return Higher(a, b); });
}

void RoomSurfaces::BuildExits() {
    moves_.clear();
    movesFirst_.clear();
    for (size_t a = 0; a < surfaces_.size(); ++a) {
        movesFirst_.push_back(static_cast<int>(moves_.size()));
        for (size_t b = 0; b < surfaces_.size(); ++b) {
            float exitX = 0.0f;
            float seconds = 0.0f;
            if (b != a && Exit(static_cast<int>(a), static_cast<int>(b), exitX, seconds)) {
                moves_.push_back({static_cast<int>(b), exitX, seconds});
            }
        }
    }
    movesFirst_.push_back(static_cast<int>(moves_.size()));
}

int RoomSurfaces::SurfaceUnder(float x, float feetY, float below) const {
    int best = floorIndex();
    float bestTop = -INF;
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        const Surface& s = surfaces_[i];
        if (x >= s.left - 0.15f && x <= s.right + 0.15f && s.top <= feetY + 0.05f && feetY - s.top <= below &&
            s.top > bestTop) {
            best = static_cast<int>(i);
            bestTop = s.top;
        }
    }
    return best;
}

float RoomSurfaces::FirstTopBelow(float x, float y) const {
    float best = surfaces_.empty() ? -1000.0f : surfaces_.back().top;
    for (const Surface& s : surfaces_) {
        if (x >= s.left && x <= s.right && s.top <= y && s.top > best) {
            best = s.top;
        }
    }
    return best;
}

bool RoomSurfaces::Exit(int from, int to, float& exitX, float& seconds) const {
    const Surface& a = surfaces_[static_cast<size_t>(from)];
    const Surface& b = surfaces_[static_cast<size_t>(to)];
    const float bMid = 0.5f * (b.left + b.right);
    const float rise = b.top - a.top;
    if (rise > 0.0f) {
        if (rise > MAX_RISE) {
            return false;
        }
        // Take off under the target where the two overlap, else from the
        // end of `from` nearest to it.
        exitX = std::clamp(bMid, a.left + EDGE_MARGIN, a.right - EDGE_MARGIN);
        exitX = std::clamp(exitX, -WALL_X, WALL_X);
        const float gap = std::max({0.0f, (b.left + EDGE_MARGIN) - exitX, exitX - (b.right - EDGE_MARGIN)});
        if (gap > JUMP_REACH) {
            return false;
        }
        seconds = JUMP_SECONDS + gap / SPEED;
        return true;
    }
    if (rise < -0.01f) {
        // Walk off the end nearer the target; a platform right under the
        // middle is left by the nearer end.
        const float aMid = 0.5f * (a.left + a.right);
        const bool leftSide = bMid < aMid || (std::fabs(bMid - aMid) < 0.01f && aMid > 0.0f);
        exitX = leftSide ? a.left - STEP_OFF : a.right + STEP_OFF;
        if (exitX < -WALL_X || exitX > WALL_X) {
            exitX = leftSide ? a.right + STEP_OFF : a.left - STEP_OFF;
            if (exitX < -WALL_X || exitX > WALL_X) {
                return false;
            }
        }
        const float fall = std::sqrt(2.0f * -rise / GRAVITY);
        const float gap = std::max({0.0f, (b.left + EDGE_MARGIN) - exitX, exitX - (b.right - EDGE_MARGIN)});
        if (gap > fall * SPEED + 0.5f) {
            return false;
        }
        seconds = fall + 0.1f + gap / SPEED;
        return true;
    }
    return false;
}

void RoomSurfaces::ClearGoal() { goal_ = -1; }

void RoomSurfaces::SetGoal(int goal, float goalX) {
    goal_ = goal;
    goalX_ = goalX;
    speed_ = SPEED;
    const size_t n = surfaces_.size();
    costsFrom_ = -1;
    if (goal < 0 || static_cast<size_t>(goal) >= n) {
        cost_.assign(n, INF);
        goal_ = -1;
        return;
    }
    // The bot asks for the same few goals (the diamonds where they stand)
    // frame after frame (a few times a frame, to compare them); the costs
    // depend on nothing else, and are read where they are remembered.
    for (size_t r = 0; r < remembered_.size(); ++r) {
        if (remembered_[r].goal == goal && remembered_[r].goalX == goalX) {
            costsFrom_ = static_cast<int>(r);
            return;
        }
    }
    cost_.assign(n, INF);
    const Surface& g = surfaces_[static_cast<size_t>(goal)];
    cost_[static_cast<size_t>(goal)] = std::fabs(0.5f * (g.left + g.right) - goalX) / speed_;
    // Few surfaces: relax until nothing improves.
    for (size_t round = 0; round < n; ++round) {
        bool changed = false;
        for (size_t a = 0; a < n; ++a) {
            if (static_cast<int>(a) == goal) {
                continue;
            }
            const float best = SecondsToGoal(static_cast<int>(a), 0.5f * (surfaces_[a].left + surfaces_[a].right));
            if (best + 1e-4f < cost_[a]) {
                cost_[a] = best;
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    if (remembered_.size() < REMEMBERED_GOALS) {
        remembered_.emplace_back();
    }
    Remembered& slot = remembered_[nextRemembered_ % remembered_.size()];
    nextRemembered_ = (nextRemembered_ + 1) % REMEMBERED_GOALS;
    slot.goal = goal;
    slot.goalX = goalX;
    slot.cost = cost_;
}

float RoomSurfaces::SecondsToGoal(int surface, float x) const {
    if (goal_ < 0 || surface < 0 || static_cast<size_t>(surface) >= surfaces_.size()) {
        return 0.0f;
    }
    if (surface == goal_) {
        return std::fabs(x - goalX_) / speed_;
    }
    const std::vector<float>& cost = costsFrom_ < 0 ? cost_ : remembered_[static_cast<size_t>(costsFrom_)].cost;
    float best = INF;
    const int end = movesFirst_[static_cast<size_t>(surface) + 1];
    for (int m = movesFirst_[static_cast<size_t>(surface)]; m < end; ++m) {
        const Move& move = moves_[static_cast<size_t>(m)];
        const size_t b = static_cast<size_t>(move.to);
        if (cost[b] == INF) {
            continue;
        }
        // On the goal surface the walk from the landing place counts; on
        // the others the cost from their middle stands for it.
        float rest = cost[b];
        if (move.to == goal_) {
            const Surface& to = surfaces_[b];
            const float landX = std::clamp(move.exitX, to.left + EDGE_MARGIN, to.right - EDGE_MARGIN);
            rest = std::fabs(landX - goalX_) / speed_;
        }
        best = std::min(best, std::fabs(x - move.exitX) / speed_ + move.seconds + rest);
    }
    return best;
}
