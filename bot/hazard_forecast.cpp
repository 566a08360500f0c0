#include "bot/hazard_forecast.hpp"

#include "bot/bot_census.hpp"

#include "gameplay/bird.hpp"
#include "gameplay/bird_boss.hpp"
#include "gameplay/bomb.hpp"
#include "gameplay/boss.hpp"
#include "gameplay/boss_gorlo.hpp"
#include "gameplay/content_enums.hpp"
#include "gameplay/effect_destroy.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/gorlo_boss_projectile.hpp"
#include "gameplay/gorlo_projectile.hpp"
#include "gameplay/map.hpp"
#include "gameplay/projectile.hpp"
#include "gameplay/saw.hpp"
#include "gameplay/skree_drop.hpp"
#include "gameplay/trap.hpp"

#include "engine/engine.hpp"
#include "engine/component.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace {

// The room's inner faces that bombs bounce off (floor, walls, ceiling), and
// how far ahead a bomb sees them.
constexpr float WALL = 6.0f;
constexpr float FLOOR = -3.5f;
constexpr float CEILING = 17.5f;
constexpr float BOUNCE_LOOKAHEAD = 1.25f;
// A Skree bird dives this deep and this fast; its drop then falls.
constexpr float DIVE_SPEED = 4.0f;
constexpr float DROP_SPEED = 7.0f;
constexpr float DROP_HALF = 0.36f;
// The parts of a trap that come out of a warning mark: a body on the spot
// under a ground mark, a diving column under a bird's.
constexpr float MARK_TO_SPOT = 1.0f;
constexpr float BIRD_MARK_TO_SPOT = 4.0f;
// Extra room kept around a boss's body, and how early the bird boss's
// flight band counts before its rest ends.
constexpr float BOSS_ROOM = 0.35f;
constexpr float BAND_LEAD = 0.5f;
// A hopping boss's seen motion is trusted this long; then it has landed.
constexpr float HOP_TRUST = 0.4f;
constexpr float HOP_ARC = 1.5f;
// The room's bird points: left, right, top, idle, then the drop limits.
constexpr size_t BIRD_IDLE_POINT = 3;
// A flying bird boss slowing by less than this (units per second, each
// second) keeps its speed; one slowing down stops within this long at most.
constexpr float MIN_SLOWING = 0.2f;
constexpr float MAX_STOP_SECONDS = 10.0f;
// The objects whose colliders are kept at most, before the list starts
// afresh (it is searched from the start).
constexpr size_t MAX_COLLIDER_SETS = 64;
// The bird boss lets its drops go this far under itself; their timing is
// only known roughly.
constexpr float DROP_BELOW_BIRD = 1.0f;
constexpr float DROP_TIMING_ROOM = 1.0f;
// The bird boss's sweep eases out: it starts at twice its mean speed.
constexpr float SWEEP_TOP_SPEED = 5.0f;

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

// The hazard kinds told apart here are final classes, so an object is one
// exactly when its dynamic type is that class: one type compare, where a
// dynamic_cast walks the type hierarchy on every miss, several times per
// hazard per frame.
template <class T, class B>
const T* Exactly(const B* object) {
    static_assert(std::is_final_v<T> && std::is_base_of_v<B, T>);
    return typeid(*object) == typeid(T) ? static_cast<const T*>(object) : nullptr;
}

// Position on a segment [lo, hi] of something that moved `travel` from
// `start` and turned back at each end.
float Fold(float start, float travel, float lo, float hi) {
    const float length = hi - lo;
    if (length <= 0.0f) {
        return start + travel;
    }
    float u = std::fmod(start + travel - lo, 2.0f * length);
    if (u < 0.0f) {
        u += 2.0f * length;
    }
    return lo + (u > length ? 2.0f * length - u : u);
}

} // namespace

void HazardForecast::Clear() {
    history_.clear();
    view_.clear();
    lastSeen_.clear();
    seenNow_.clear();
    restingSince_.clear();
    birdFlight_ = Flight{};
}

// The box of an object's colliders in the play plane; `fallback` half
// extents when it has none.
void HazardForecast::BoxOf(const engine::SceneObject& object, engine::Vector2 fallback, engine::Vector2& center,
                           engine::Vector2& half) {
    const uint64_t hierarchy = engine::Component::hierarchyGeneration();
    if (hierarchy != collidersSeen_ || colliderSets_.size() >= MAX_COLLIDER_SETS) {
        colliderSets_.clear();
        colliderPool_.clear();
        collidersSeen_ = hierarchy;
    }
    const int32_t id = object.GetInstanceID();
    const ColliderSet* set = nullptr;
    for (const ColliderSet& s : colliderSets_) {
        if (s.object == id) {
            set = &s;
            break;
        }
    }
    if (set == nullptr) {
        colliders_.clear();
        object.GetComponentsInChildren<engine::Collider>(colliders_, true);
        colliderSets_.push_back({id, colliderPool_.size(), colliders_.size()});
        for (engine::Collider* c : colliders_) {
            colliderPool_.emplace_back(c);
        }
        set = &colliderSets_.back();
    }
    bool any = false;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (size_t i = set->first; i < set->first + set->count; ++i) {
        const engine::Collider* c = colliderPool_[i].Get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        const engine::Bounds b = c->bounds();
        if (!any) {
            minX = b.min.x;
            minY = b.min.y;
            maxX = b.max.x;
            maxY = b.max.y;
            any = true;
        } else {
            minX = std::min(minX, b.min.x);
            minY = std::min(minY, b.min.y);
            maxX = std::max(maxX, b.max.x);
            maxY = std::max(maxY, b.max.y);
        }
    }
    if (!any) {
        center = Flat(object.transform().position());
        half = fallback;
        return;
    }
    center = {0.5f * (minX + maxX), 0.5f * (minY + maxY)};
    half = {0.5f * (maxX - minX), 0.5f * (maxY - minY)};
}

engine::Vector2 HazardForecast::Velocity(int32_t id, engine::Vector2 now, float deltaTime) {
    bool noted = false;
    for (Seen& s : seenNow_) {
        if (s.id == id) {
            s.at = now;
            noted = true;
            break;
        }
    }
    if (!noted) {
        seenNow_.push_back({id, now});
    }
    const Seen* last = nullptr;
    for (const Seen& s : lastSeen_) {
        if (s.id == id) {
            last = &s;
            break;
        }
    }
    if (last == nullptr || deltaTime <= 0.0f) {
        return {0.0f, 0.0f};
    }
    const engine::Vector2 v{(now.x - last->at.x) / deltaTime, (now.y - last->at.y) / deltaTime};
    // A pooled copy that was put somewhere else is not moving that fast.
    if (std::fabs(v.x) > 40.0f || std::fabs(v.y) > 40.0f) {
        return {0.0f, 0.0f};
    }
    return v;
}

void HazardForecast::Snapshot(const RoomSurfaces& room, const Map* map, float deltaTime, std::vector<Hazard>& out) {
    out.clear();
    seenNow_.clear();
    BotCensus& census = BotCensus::Shared();

    for (Projectile* p : census.projectiles()) {
        const engine::Transform& t = p->transform();
        Hazard h;
        BoxOf(p->gameObject(), {0.3f, 0.3f}, h.center, h.half);
        const engine::Vector2 forward = Flat(t.forward());
        if (const auto* shot = Exactly<GorloProjectile>(p)) {
            h.velocity = {forward.x * shot->speed, forward.y * shot->speed};
        } else if (const auto* bomb = Exactly<Bomb>(p)) {
            h.velocity = {forward.x * bomb->speed, forward.y * bomb->speed};
            h.motion = Motion::Bouncing;
        } else if (const auto* drop = Exactly<SkreeDrop>(p)) {
            h.velocity = {forward.x * drop->speed, forward.y * drop->speed};
            // A bird's drop splats on the first platform; the boss's falls
            // to the floor or onto the character's own platform.
            h.stopY = p->trap ? room.FirstTopBelow(h.center.x, h.center.y) : FLOOR;
            h.half = {std::max(h.half.x, DROP_HALF), std::max(h.half.y, DROP_HALF)};
        } else {
            // Saws run tweens: the motion seen from frame to frame.
            h.velocity = Velocity(p->gameObject().GetInstanceID(), Flat(t.position()), deltaTime);
        }
        out.push_back(h);
    }

    for (const GorloBossProjectile* s : census.bossShots()) {
        Hazard h;
        BoxOf(s->gameObject(), {0.3f, 0.3f}, h.center, h.half);
        const engine::Vector2 forward = Flat(s->transform().forward());
        h.velocity = {forward.x * s->speed, forward.y * s->speed};
        out.push_back(h);
    }

    for (Trap* trap : census.traps()) {
        Hazard h;
        BoxOf(trap->gameObject(), {0.6f, 0.7f}, h.center, h.half);
        h.velocity = Velocity(trap->gameObject().GetInstanceID(), Flat(trap->transform().position()), deltaTime);
        out.push_back(h);
        const auto* bird = Exactly<Bird>(trap);
        if (bird == nullptr) {
            continue;
        }
        // A bird on its way down drops at the bottom of its dive.
        const engine::Vector3 at = bird->transform().position();
        const float dropY = bird->startpos.y - Bird::DIVE_DEPTH;
        if (h.velocity.y <= 0.1f && at.y > dropY + 0.05f) {
            Hazard drop;
            drop.center = {at.x, dropY};
            drop.half = {DROP_HALF, DROP_HALF};
            drop.velocity = {0.0f, -DROP_SPEED};
            drop.appears = (at.y - dropY) / DIVE_SPEED;
            drop.stopY = room.FirstTopBelow(at.x, dropY);
            out.push_back(drop);
        }
    }

    // The bird boss, for the timing of its drops.
    bool birdSeen = false;
    engine::Vector2 birdAt;
    engine::Vector2 birdVelocity;
    float birdStopsIn = 0.0f;
    for (Boss* boss : census.bosses()) {
        Hazard h;
        BoxOf(boss->gameObject(), {0.9f, 1.0f}, h.center, h.half);
        const int32_t id = boss->gameObject().GetInstanceID();
        h.velocity = Velocity(id, Flat(boss->transform().position()), deltaTime);
        // A boss hops and swerves without warning: keep well clear of it.
        h.half = {h.half.x + BOSS_ROOM, h.half.y + BOSS_ROOM};
        const bool moving = std::fabs(h.velocity.x) > 0.05f || std::fabs(h.velocity.y) > 0.05f;
        const auto* hopper = Exactly<BossGorlo>(boss);
        if (hopper != nullptr) {
            // Its hops are short: the motion seen now does not last.
            h.movesFor = HOP_TRUST;
        }
        const size_t bossAt = out.size();
        out.push_back(h);
        if (hopper != nullptr && moving && map != nullptr) {
            // In the air it comes down on the boss platform it is heading for.
            const engine::Vector2 feet = Flat(boss->transform().position());
            float best = 1e9f;
            engine::Vector2 landing = feet;
            for (const auto& p : map->bossPlatforms) {
                if (!p) {
                    continue;
                }
                const engine::Vector2 at = Flat(p->position());
                if ((at.x - feet.x) * h.velocity.x < 0.0f) {
                    continue;
                }
                const float d = std::hypot(at.x - feet.x, at.y - feet.y);
                if (d > 0.3f && d < best) {
                    best = d;
                    landing = at;
                }
            }
            if (best < 1e8f) {
                // The whole way there, arc included: it passes over what
                // lies between.
                const engine::Vector2 end{landing.x, landing.y + (h.center.y - feet.y)};
                Hazard hop = h;
                hop.center = {0.5f * (h.center.x + end.x), 0.5f * (h.center.y + end.y) + 0.5f * HOP_ARC};
                hop.half = {h.half.x + 0.5f * std::fabs(end.x - h.center.x),
                            h.half.y + 0.5f * std::fabs(end.y - h.center.y) + 0.5f * HOP_ARC};
                hop.velocity = {0.0f, 0.0f};
                hop.vanishes = BossGorlo::JUMP_SECONDS + 0.5f;
                out.push_back(hop);
            }
        }
        const auto* bird = Exactly<BirdBoss>(boss);
        if (bird == nullptr) {
            continue;
        }
        // The bird rests for a while, then flies to one side and sweeps
        // across the room at its flight height: that band is no place to
        // be from shortly before it leaves until it is back. It rests only
        // at its idle point; a stop at the end of a flight is the start of
        // the next one.
        bool resting = std::fabs(h.velocity.x) < 0.05f && std::fabs(h.velocity.y) < 0.05f;
        if (map != nullptr && map->bossBirdPoint.size() > BIRD_IDLE_POINT && map->bossBirdPoint[BIRD_IDLE_POINT]) {
            const engine::Vector2 idle = Flat(map->bossBirdPoint[BIRD_IDLE_POINT]->position());
            const engine::Vector2 at = Flat(bird->transform().position());
            resting = resting && std::fabs(at.x - idle.x) < 0.1f && std::fabs(at.y - idle.y) < 0.1f;
        }
        birdSeen = true;
        birdAt = Flat(bird->transform().position());
        birdVelocity = h.velocity;
        if (std::fabs(h.velocity.x) < 0.5f) {
            // About to set off from one side for the other, at most this fast.
            birdVelocity = {birdAt.x > 0.0f ? -SWEEP_TOP_SPEED : SWEEP_TOP_SPEED, 0.0f};
        }
        // Each of its flights (up to a side, the sweep across, back down to
        // rest) eases out: the speed falls evenly to nothing at its end, so
        // how much it fell since the last look tells when it stops.
        if (moving && birdFlight_.id == id && deltaTime > 0.0f) {
            const engine::Vector2 was = birdFlight_.velocity;
            const float speedNow = std::hypot(h.velocity.x, h.velocity.y);
            const float speedWas = std::hypot(was.x, was.y);
            const bool sameWay = h.velocity.x * was.x + h.velocity.y * was.y > 0.0f;
            const float slowing = (speedWas - speedNow) / deltaTime;
            if (sameWay && slowing > MIN_SLOWING) {
                out[bossAt].stopsIn = std::min(speedNow / slowing, MAX_STOP_SECONDS);
                birdStopsIn = out[bossAt].stopsIn;
            }
        }
        birdFlight_ = {id, h.velocity};
        float& since = restingSince_[id];
        if (!resting) {
            since = 0.0f;
        } else {
            since += deltaTime;
        }
        Hazard band;
        band.center = {0.0f, bird->yPos};
        band.half = {WALL, h.half.y};
        band.appears = resting ? std::max(0.0f, BirdBoss::PAUSE_SECONDS - since - BAND_LEAD) : 0.0f;
        out.push_back(band);
    }

    const Map::TransformList* birdSpots = nullptr;
    if (map != nullptr) {
        const auto found = map->trapTransforms.find(TrapType::SkreeBird);
        birdSpots = found != map->trapTransforms.end() ? &found->second : nullptr;
    }
    // Where the bird spots are, read once a look (a spot's place is a walk
    // up its parents) and only when a warning mark asks.
    bool spotsRead = false;
    for (const EffectDestroy* effect : census.effects()) {
        const engine::Vector2 m = Flat(effect->transform().position());
        if (effect->gameEffectType == GameEffectType::DangerousBoss) {
            Hazard h;
            float ahead = birdSeen ? (m.x - birdAt.x) / birdVelocity.x : -1.0f;
            if (ahead > 0.0f && birdStopsIn > 0.0f) {
                // Slowing as it goes: it gets there when the distance it
                // covers slowing evenly reaches the mark's, if it does
                // before it stops.
                const float reach = 2.0f * ahead / birdStopsIn;
                ahead = reach <= 1.0f ? birdStopsIn * (1.0f - std::sqrt(1.0f - reach)) : -1.0f;
            }
            if (ahead >= 0.0f) {
                // The bird drops here when it passes over the mark; the drop
                // then falls to the floor. The bird slows as it goes, so the
                // drop is taken longer than it is.
                h.center = {m.x, birdAt.y - DROP_BELOW_BIRD};
                h.half = {DROP_HALF, DROP_HALF + DROP_TIMING_ROOM};
                h.velocity = {0.0f, -DROP_SPEED};
                h.appears = ahead;
                h.stopY = FLOOR - DROP_TIMING_ROOM;
            } else {
                // Not under way yet: the whole column, down to the floor.
                h.center = {m.x, 0.5f * (m.y + FLOOR)};
                h.half = {DROP_HALF, 0.5f * (m.y - FLOOR)};
            }
            out.push_back(h);
            continue;
        }
        if (effect->gameEffectType != GameEffectType::Dangerous) {
            continue;
        }
        bool bird = false;
        if (birdSpots != nullptr) {
            if (!spotsRead) {
                spotsAt_.clear();
                for (const auto& spot : *birdSpots) {
                    if (spot) {
                        spotsAt_.push_back(Flat(spot->position()));
                    }
                }
                spotsRead = true;
            }
            for (const engine::Vector2& at : spotsAt_) {
                if (std::fabs(at.x - m.x) < 0.1f && std::fabs(at.y - (m.y + BIRD_MARK_TO_SPOT)) < 0.1f) {
                    bird = true;
                    break;
                }
            }
        }
        Hazard h;
        if (bird) {
            const float spotY = m.y + BIRD_MARK_TO_SPOT;
            const float bottom = room.FirstTopBelow(m.x, spotY - Bird::DIVE_DEPTH);
            h.center = {m.x, 0.5f * (spotY + 0.5f + bottom)};
            h.half = {0.7f, 0.5f * (spotY + 0.5f - bottom)};
        } else {
            h.center = {m.x, m.y - MARK_TO_SPOT + 0.75f};
            h.half = {0.7f, 0.85f};
        }
        out.push_back(h);
    }
    lastSeen_.swap(seenNow_);
}

void HazardForecast::Observe(const RoomSurfaces& room, const Map* map, float deltaTime) {
    // The oldest look, about to be dropped, lends its storage to the new one.
    std::vector<Hazard> next;
    if (!history_.empty() && static_cast<int>(history_.size()) > delayFrames_) {
        next = std::move(history_.front());
        history_.pop_front();
    }
    Snapshot(room, map, deltaTime, next);
    history_.push_back(std::move(next));
    while (static_cast<int>(history_.size()) > delayFrames_ + 1) {
        history_.pop_front();
    }
    view_ = history_.front();
}

bool HazardForecast::Predict(const Hazard& h, float t, engine::Vector2& center) {
    if (t < h.appears || t > h.vanishes) {
        return false;
    }
    const float dt = std::min(t - h.appears, h.movesFor);
    if (h.motion == Motion::Bouncing) {
        const float speed = std::sqrt(h.velocity.x * h.velocity.x + h.velocity.y * h.velocity.y);
        const float dx = speed > 0.0f ? std::fabs(h.velocity.x) / speed : 0.0f;
        const float dy = speed > 0.0f ? std::fabs(h.velocity.y) / speed : 0.0f;
        center.x = Fold(h.center.x, h.velocity.x * dt, -WALL + BOUNCE_LOOKAHEAD * dx, WALL - BOUNCE_LOOKAHEAD * dx);
        center.y =
            Fold(h.center.y, h.velocity.y * dt, FLOOR + BOUNCE_LOOKAHEAD * dy, CEILING - BOUNCE_LOOKAHEAD * dy);
        return true;
    }
    float moving = dt;
    if (h.stopsIn > 0.0f) {
        // The distance covered while slowing evenly to rest, in seconds at
        // the speed it has now.
        const float u = std::min(dt, h.stopsIn);
        moving = u - 0.5f * u * u / h.stopsIn;
    }
    center = {h.center.x + h.velocity.x * moving, h.center.y + h.velocity.y * moving};
    if (h.velocity.y < 0.0f && center.y < h.stopY) {
        return false;
    }
    return true;
}

bool HazardForecast::Hits(engine::Vector2 feet, float t, float margin) const {
    if (t > foresight_) {
        return false;
    }
    const float bodyCenterY = feet.y + 0.5f * BODY_HEIGHT;
    for (const Hazard& h : view_) {
        engine::Vector2 c;
        if (!Predict(h, t, c)) {
            continue;
        }
        if (std::fabs(c.x - feet.x) < h.half.x + BODY_HALF_WIDTH + margin &&
            std::fabs(c.y - bodyCenterY) < h.half.y + 0.5f * BODY_HEIGHT + margin) {
            return true;
        }
    }
    return false;
}

bool HazardForecast::Agrees(const std::vector<Hazard>& earlier, float elapsed, float tolerance) const {
    if (earlier.size() != view_.size()) {
        return false;
    }
    // Now, a moment into the moves, and toward the end of a plan's reach.
    constexpr float AHEAD[] = {0.0f, 0.4f, 1.0f};
    for (size_t i = 0; i < view_.size(); ++i) {
        const Hazard& was = earlier[i];
        const Hazard& is = view_[i];
        if (std::fabs(was.half.x - is.half.x) > tolerance || std::fabs(was.half.y - is.half.y) > tolerance) {
            return false;
        }
        for (const float t : AHEAD) {
            engine::Vector2 then;
            engine::Vector2 now;
            const bool wasThere = Predict(was, elapsed + t, then);
            const bool isThere = Predict(is, t, now);
            if (wasThere != isThere) {
                return false;
            }
            const float room = tolerance * (1.0f + t);
            if (isThere && (std::fabs(then.x - now.x) > room || std::fabs(then.y - now.y) > room)) {
                return false;
            }
        }
    }
    return true;
}
