#pragma once

#include "bot/room_surfaces.hpp"

#include "engine/math/vector2.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
} // namespace engine

class Boss;
class EffectDestroy;
class GorloBossProjectile;
class Map;
class Projectile;
class Trap;

// The bot's view of what can hurt the character: every live hazard of the
// scene (shots, bombs, saws, drops, traps, bosses) and every warning mark,
// each as a box in the play plane with a predicted motion, so the move
// planner can ask where the danger will be a moment ahead. A delay makes it
// see the scene late, as a slower player would.
class HazardForecast final {
public:
    enum class Motion { Linear, Bouncing };

    struct Hazard {
        engine::Vector2 center;
        engine::Vector2 half;     // half extents of its box
        engine::Vector2 velocity; // units per second
        Motion motion = Motion::Linear;
        float appears = 0.0f;  // seconds from now until it exists
        float vanishes = 1e9f; // seconds from now until it is gone
        float stopY = -1e9f;   // a falling hazard stops at this height
        float movesFor = 1e9f; // seconds its seen motion is trusted; it stays put after
        // When above zero, it eases out: it slows evenly from its seen
        // velocity to rest this many seconds from now, and stays there.
        float stopsIn = 0.0f;
    };

    // Reads the scene; `room` gives the surfaces drops land on.
    void Observe(const RoomSurfaces& room, const Map* map, float deltaTime);
    // How many frames late the forecast sees the scene.
    void SetDelayFrames(int frames) { delayFrames_ = frames < 0 ? 0 : frames; }
    // How far ahead the forecast looks; danger later than that goes unseen.
    void SetForesight(float seconds) { foresight_ = seconds; }
    float foresight() const { return foresight_; }
    void Clear();
    // Sees exactly these hazards from now on instead of the scene's, until
    // the next Observe (a plan worked out for a known situation).
    void Assume(std::vector<Hazard> hazards) { view_ = std::move(hazards); }

    const std::vector<Hazard>& hazards() const { return view_; }
    // The hazard's box centre `t` seconds ahead; false when it does not
    // exist then.
    static bool Predict(const Hazard& h, float t, engine::Vector2& center);
    // Whether a character standing with its feet at `feet` is inside any
    // hazard's box grown by `margin`, `t` seconds ahead.
    bool Hits(engine::Vector2 feet, float t, float margin) const;
    // Whether the hazards seen now are those of `earlier`, seen `elapsed`
    // seconds ago, where that look said they would be: the same ones, there
    // (within `tolerance`, a little more the further ahead) at the moments
    // a plan looks at. A plan made on `earlier` still stands while they are.
    bool Agrees(const std::vector<Hazard>& earlier, float elapsed, float tolerance) const;

    // The character's box, from its feet.
    static constexpr float BODY_HALF_WIDTH = 0.4f;
    static constexpr float BODY_HEIGHT = 1.2f;

private:
    void Snapshot(const RoomSurfaces& room, const Map* map, float deltaTime, std::vector<Hazard>& out);
    engine::Vector2 Velocity(int32_t id, engine::Vector2 now, float deltaTime);

    // Where each moving object was seen, by instance id: a few dozen at
    // most, so a list beats a tree, and it keeps its storage frame to frame.
    struct Seen {
        int32_t id;
        engine::Vector2 at;
    };
    std::vector<Seen> lastSeen_;
    std::vector<Seen> seenNow_;
    // The colliders of each object boxed, inactive ones too, since a
    // component was last added or destroyed on its own or an object changed
    // parent: only those change which colliders an object has (a destroyed
    // one reads absent, an inactive one is passed over when boxing). Objects
    // come and go and switch on and off far more often, pooled shots above
    // all.
    void BoxOf(const engine::SceneObject& object, engine::Vector2 fallback, engine::Vector2& center,
               engine::Vector2& half);
    struct ColliderSet {
        int32_t object; // instance id: an address may be reused by a new object
        size_t first;
        size_t count;
    };
    std::vector<ColliderSet> colliderSets_;
    std::vector<engine::Ref<engine::Collider>> colliderPool_;
    uint64_t collidersSeen_ = 0;
    std::map<int32_t, float> restingSince_; // seconds a bird boss has not moved
    // The bird boss's velocity at the last look, for how fast it slows.
    struct Flight {
        int32_t id = 0;
        engine::Vector2 velocity;
    };
    Flight birdFlight_;
    std::deque<std::vector<Hazard>> history_;
    std::vector<Hazard> view_;
    std::vector<engine::Collider*> colliders_; // scratch for the boxes of one object
    std::vector<engine::Vector2> spotsAt_;     // scratch: the bird spots of one look
    int delayFrames_ = 0;
    float foresight_ = 1e9f;
};
