#include "bot/move_planner.hpp"

#include "bot/hazard_forecast.hpp"
#include "bot/room_surfaces.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float MIN_VERTICAL_SPEED = -14.0f;
constexpr float RAY_LENGTH = 1.0f;
constexpr float STAND = 0.06f;      // feet this close to a top stand on it
constexpr float SUPPORT = 0.15f;    // the ground test reaches this far past an end
constexpr float HIT_COST = 100.0f;  // meeting a hazard, plus more the sooner it comes
constexpr float NEAR_COST = 0.6f;   // per second spent close to one
constexpr float NEAR_MARGIN = 0.35f;
constexpr float JUMP_COST = 0.03f;
constexpr float TURN_COST = 0.01f;
constexpr int LANDING_STEPS = 60;
// What a sequence that cannot beat the best so far is said to cost.
constexpr float BEATEN = std::numeric_limits<float>::infinity();

// The moments a plan looks at: the steps of the moves, then those of the
// landing after them, computed just as the play-out counts its time.
struct PlanTimes {
    float at[MovePlanner::STEPS + LANDING_STEPS];
    PlanTimes() {
        for (int k = 0; k < MovePlanner::STEPS; ++k) {
            at[k] = static_cast<float>(k + 1) * MovePlanner::STEP;
        }
        float extra = 0.0f;
        for (int k = 0; k < LANDING_STEPS; ++k) {
            extra += MovePlanner::STEP;
            at[MovePlanner::STEPS + k] = static_cast<float>(MovePlanner::STEPS) * MovePlanner::STEP + extra;
        }
    }
};
} // namespace

void MovePlanner::Step(State& s, int direction, bool jump, float dt, const RoomSurfaces& room) const {
    const std::vector<RoomSurfaces::Surface>& surfaces = room.surfaces();
    const int floor = room.floorIndex();
    // The platform ray: the nearest top under the feet within its length
    // becomes the solid one (the floor makes none solid).
    int hit = -2;
    // Only the surfaces over the character's column can hold it. They come
    // highest first (the room's first among equal tops), so the first that
    // holds the feet is the nearest top, and once one lies beyond the ray
    // every later one does too.
    const RoomSurfaces::Candidates near = room.SpanCandidates(s.x);
    for (int n = 0; n < near.count; ++n) {
        const int i = near.first[n];
        const RoomSurfaces::Surface& p = surfaces[static_cast<size_t>(i)];
        if (s.y - p.top > RAY_LENGTH) {
            break;
        }
        if (s.x >= p.left && s.x <= p.right && p.top <= s.y + STAND) {
            hit = i;
            break;
        }
    }
    if (hit == floor) {
        s.solid = -1;
    } else if (hit >= 0) {
        s.solid = hit;
    }
    const float floorTop = floor >= 0 ? surfaces[static_cast<size_t>(floor)].top : -3.5f;
    bool grounded = std::fabs(s.y - floorTop) < STAND;
    if (!grounded && s.solid >= 0) {
        const RoomSurfaces::Surface& p = surfaces[static_cast<size_t>(s.solid)];
        grounded = s.x >= p.left - SUPPORT && s.x <= p.right + SUPPORT && std::fabs(s.y - p.top) < STAND;
    }
    s.grounded = grounded;
    if (!grounded) {
        s.vy += 2.0f * body_.gravity * dt;
    } else if (jump) {
        s.vy = body_.jumpSpeed;
    }
    s.vy = std::max(s.vy, MIN_VERTICAL_SPEED);
    float y = s.y + s.vy * dt;
    if (s.vy < 0.0f && s.solid >= 0) {
        const RoomSurfaces::Surface& p = surfaces[static_cast<size_t>(s.solid)];
        // The same reach as the ground test: a character coming back over
        // an end it has just fallen past does not catch it again.
        if (s.x >= p.left - SUPPORT && s.x <= p.right + SUPPORT && s.y >= p.top - 0.01f && y < p.top) {
            y = p.top;
        }
    }
    s.y = std::max(y, floorTop);
    s.x = std::clamp(s.x + static_cast<float>(direction) * body_.speed * dt, -RoomSurfaces::WALL_X,
                     RoomSurfaces::WALL_X);
}

float MovePlanner::Contact(int k, const State& s, float margin, bool& hit, bool& close) const {
    const float t = static_cast<float>(k + 1) * STEP;
    // Every moment inside a hazard counts, the sooner the worse, so that
    // when every way is hit the one out soonest wins.
    const float urgency = 1.0f + (static_cast<float>(STEPS) * STEP - t);
    const HazardTimeline::Contact contact = timeline_.Test(k, {s.x, s.y}, margin, margin + NEAR_MARGIN);
    if (contact != HazardTimeline::Contact::Clear) {
        close = true;
    }
    if (contact == HazardTimeline::Contact::Hit) {
        const float cost = (hit ? HIT_COST * STEP * 4.0f : HIT_COST) * urgency;
        hit = true;
        return cost;
    }
    if (contact == HazardTimeline::Contact::Near) {
        return NEAR_COST * STEP;
    }
    return 0.0f;
}

bool MovePlanner::Same(const State& a, const State& b) {
    return a.x == b.x && a.y == b.y && a.vy == b.vy && a.solid == b.solid && a.grounded == b.grounded;
}

bool MovePlanner::Reaches(const State& s, const Target& target) {
    if (!target.present) {
        return false;
    }
    const float bodyMid = s.y + 0.5f * HazardForecast::BODY_HEIGHT;
    return std::fabs(target.position.x - s.x) < target.radius + HazardForecast::BODY_HALF_WIDTH - 0.1f &&
           std::fabs(target.position.y - bodyMid) < target.radius + 0.5f * HazardForecast::BODY_HEIGHT - 0.1f;
}

void MovePlanner::PlayOpening(const State& now, int first, bool firstJump, const RoomSurfaces& room,
                              const Target& target, float margin, Opening& out) const {
    out = Opening{};
    out.s = now;
    for (int k = 0; k < FIRST_STEPS; ++k) {
        Step(out.s, first, firstJump && k == 0, STEP, room);
        out.cost += Contact(k, out.s, margin, out.hit, out.close);
        if (Reaches(out.s, target)) {
            out.reached = true;
            out.reachedCost = out.cost + static_cast<float>(k + 1) * STEP;
            return;
        }
    }
}

float MovePlanner::Evaluate(const Opening& opening, int second, bool secondJump, const RoomSurfaces& room,
                            const Target& target, float margin, float jumpCost, float turnCost, float beat,
                            bool tieWins, Prefix* record, const Prefix* resume, bool& safe, bool& close) const {
    // Every term below adds a cost of zero or more, and the sequence ends no
    // sooner than the moment reached, so (cost so far + time so far) plus the
    // sequence's own jump and turn costs bounds its total from below; once
    // that bound cannot beat `beat` the rest is not played out. The bound is
    // summed in the order the total is, so float rounding cannot make a
    // sequence that would have won look beaten. The bound only grows, so
    // asking it first at the end of the shared opening beats the same
    // sequences as asking it at every step of it.
    // A sequence that wins a tie with `beat` is beaten only by a bound above it.
    const auto beaten = [&](float cost, float t) {
        const float bound = ((cost + t) + jumpCost) + turnCost;
        return tieWins ? bound > beat : bound >= beat;
    };
    // The moment reached is a weak bound while the target lies further off
    // than the character can go in the time left: a sequence ends when it
    // passes through the target, which it cannot before its feet have come
    // within reach sideways at full speed, or else at the horizon. So the
    // sooner of those bounds its end from below (counted a little early, so
    // that rounding cannot make it late).
    const float horizon = static_cast<float>(STEPS) * STEP;
    const float reachX = target.radius + HazardForecast::BODY_HALF_WIDTH - 0.1f;
    const float perStep = body_.speed * STEP;
    const auto soonest = [&](const State& at, int k) {
        if (!target.present) {
            return horizon;
        }
        const float steps = (std::fabs(target.position.x - at.x) - reachX) / perStep * 0.999f;
        if (!(steps >= 1.0f)) {
            return static_cast<float>(k + 1) * STEP;
        }
        if (steps >= static_cast<float>(STEPS)) {
            return horizon;
        }
        const int j = k + static_cast<int>(steps); // the first step that may reach it
        return j < STEPS ? static_cast<float>(j + 1) * STEP : horizon;
    };
    safe = !opening.hit;
    close = opening.close;
    if (opening.reached) {
        return opening.reachedCost;
    }
    State s = opening.s;
    float cost = opening.cost;
    bool hit = opening.hit;
    int from = FIRST_STEPS;
    if (resume != nullptr) {
        s = resume->s;
        cost = resume->cost;
        hit = resume->hit;
        close = resume->close;
        from = resume->k;
    } else if (beaten(cost, soonest(s, FIRST_STEPS - 1))) {
        return BEATEN;
    }
    bool jumpPending = secondJump;
    // A step is a function of the state alone, so once one leaves the state
    // as it was (standing still, or pressed against a wall) every later one
    // does too: only the hazards go on moving.
    bool still = false;
    bool reachedOnce = false;
    for (int k = from; k < STEPS; ++k) {
        if (record != nullptr && !record->grounds && s.grounded) {
            // Where the same move with a jump would take off.
            *record = {true, k, s, cost, hit, close};
        }
        if (!still) {
            bool jump = false;
            if (jumpPending && s.grounded) {
                jump = true;
                jumpPending = false;
            }
            const State before = s;
            Step(s, second, jump, STEP, room);
            still = !jump && !jumpPending && Same(before, s);
            reachedOnce = Reaches(s, target);
        }
        const float t = static_cast<float>(k + 1) * STEP;
        cost += Contact(k, s, margin, hit, close);
        if (reachedOnce) {
            safe = !hit;
            return cost + t;
        }
        if (beaten(cost, soonest(s, k))) {
            safe = !hit;
            return BEATEN;
        }
    }
    // Play out the landing, still watching for hazards (a fall can end on
    // a trap), then ask how far the goal still is.
    float extra = 0.0f;
    for (int k = 0; k < LANDING_STEPS && !s.grounded; ++k) {
        Step(s, second, false, STEP, room);
        extra += STEP;
        if (!hit && timeline_.Hits(STEPS + k, {s.x, s.y}, margin)) {
            hit = true;
            close = true;
            cost += HIT_COST;
        }
        if (beaten(cost, static_cast<float>(STEPS) * STEP + extra)) {
            safe = !hit;
            return BEATEN;
        }
    }
    safe = !hit;
    const int under = room.SurfaceUnder(s.x, s.y, 0.1f);
    cost += static_cast<float>(STEPS) * STEP + extra + room.SecondsToGoal(under, s.x);
    if (!room.hasGoal()) {
        // Nothing to fetch: wait near the middle of the room.
        cost += 0.02f * std::fabs(s.x);
    }
    return cost;
}

MovePlanner::Choice MovePlanner::Plan(const State& now, const RoomSurfaces& room, const HazardForecast& forecast,
                                      const Target& target, float margin, int heldDirection) const {
    static const PlanTimes times;
    timeline_.Build(forecast, times.at, STEPS + LANDING_STEPS);
    // Every sequence, in the order whose first among equal costs wins.
    struct Sequence {
        int first;
        bool firstJump;
        int second;
        bool secondJump;
    };
    Sequence sequences[27];
    int count = 0;
    Opening openings[6]; // by (first + 1) * 2 + firstJump
    for (int first = -1; first <= 1; ++first) {
        for (int firstJump = 0; firstJump <= (now.grounded ? 1 : 0); ++firstJump) {
            PlayOpening(now, first, firstJump != 0, room, target, margin, openings[(first + 1) * 2 + firstJump]);
            for (int second = -1; second <= 1; ++second) {
                for (int secondJump = 0; secondJump <= (firstJump != 0 ? 0 : 1); ++secondJump) {
                    sequences[count++] = {first, firstJump != 0, second, secondJump != 0};
                }
            }
        }
    }
    // Keeping on as the keys are held is most often the best or near it, so
    // it is played first: the low cost it sets stops most other sequences
    // early. The winner is still the first in order among the cheapest.
    int lead = 0;
    for (int i = 0; i < count; ++i) {
        const Sequence& q = sequences[i];
        if (q.first == heldDirection && !q.firstJump && q.second == heldDirection && !q.secondJump) {
            lead = i;
        }
    }
    // The last plan's pick, when this plan has it too, goes first of all:
    // the character most often goes on as it was planned to, so that pick
    // is the cheapest or near it more often still.
    int guess = -1;
    for (int i = 0; i < count && lastPick_.made; ++i) {
        const Sequence& q = sequences[i];
        if (q.first == lastPick_.direction && q.firstJump == lastPick_.jump && q.second == lastPick_.then &&
            q.secondJump == lastPick_.thenJump && i != lead) {
            guess = i;
        }
    }
    int order[27];
    int placed = 0;
    if (guess >= 0) {
        order[placed++] = guess;
    }
    order[placed++] = lead;
    for (int i = 0; i < count; ++i) {
        if (i != lead && i != guess) {
            order[placed++] = i;
        }
    }
    Prefix prefixes[18]; // by opening and second move
    Choice best;
    best.cost = 1e30f;
    int bestIndex = count;
    for (int n = 0; n < count; ++n) {
        const int i = order[n];
        const Sequence& q = sequences[i];
        const bool tieWins = i < bestIndex;
        bool safe = true;
        bool close = false;
        const float jumpCost = (q.firstJump || q.secondJump) ? JUMP_COST : 0.0f;
        const float turnCost = q.first != heldDirection ? TURN_COST : 0.0f;
        const int opening = (q.first + 1) * 2 + (q.firstJump ? 1 : 0);
        // A second move with a jump goes just as the one without until the
        // character first stands, where the jump is pressed: it is played
        // from there, or not at all when that never comes (its cost is the
        // other's). A bound that would have given up on it sooner does not
        // change the pick: it gives up only on sequences that cannot win.
        Prefix& prefix = prefixes[opening * 3 + q.second + 1];
        float cost = 0.0f;
        if (!q.secondJump) {
            prefix = Prefix{};
            cost = Evaluate(openings[opening], q.second, false, room, target, margin, jumpCost, turnCost, best.cost,
                            tieWins, &prefix, nullptr, safe, close);
            prefix.done = true;
            prefix.result = cost;
            prefix.safe = safe;
            prefix.closeAfter = close;
        } else if (prefix.done && !prefix.grounds) {
            cost = prefix.result;
            safe = prefix.safe;
            close = prefix.closeAfter;
        } else {
            cost = Evaluate(openings[opening], q.second, true, room, target, margin, jumpCost, turnCost, best.cost,
                            tieWins, nullptr, prefix.done ? &prefix : nullptr, safe, close);
        }
        cost += jumpCost;
        cost += turnCost;
        if (cost < best.cost || (tieWins && cost == best.cost && cost < BEATEN)) {
            best = {q.first, q.firstJump, safe, close, cost, q.second, q.secondJump};
            bestIndex = i;
        }
    }
    lastPick_ = {true, best.direction, best.jump, best.then, best.thenJump};
    return best;
}
