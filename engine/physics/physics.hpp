#pragma once

#include "engine/math/vector3.hpp"
#include "engine/physics/ray.hpp"
#include "engine/physics/raycast_hit.hpp"

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <string_view>

namespace engine {

class Collider;
class JsonReader;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

// World queries and project-wide physics settings.
//
// Queries see every collider that is enabled and on an active object, placed
// where its transform is at the moment of the call (transforms written since
// the last fixed step are picked up). A layer mask selects the colliders by
// their object's layer. Results are plain pointers valid for the frame.
//
// A ray that starts inside a collider does not hit that collider: it only
// reports surfaces it enters. Surfaces exactly at the origin count.
class Physics final {
public:
    static constexpr int ALL_LAYERS = -1;
    // Every layer except 2 (`Ignore_Raycast`), the default of ray casts.
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance; false when none.
    // `direction` need not be unit length; a zero direction hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Every hit along the ray, nearest first (equal distances: older collider
    // first), at most `capacity` of them; returns how many were stored.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity,
                               float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity,
                               float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Colliders touching or inside the sphere, in creation order, at most
    // `capacity`; returns how many were stored.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                     int layerMask = ALL_LAYERS,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The layer collision matrix (symmetric; every pair interacts until told
    // otherwise). It decides which trigger contacts are reported and what
    // blocks a character mover; queries use masks instead.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Applies the project's physics settings, normally data/physics.json:
    //
    //   {
    //     "layers": { "0": "Default", "12": "Platform", "13": "PlayerDead" },
    //     "ignore": [ [0, 14], ["Platform", "PlayerDead"] ]
    //   }
    //
    // "layers" (optional) names layers by number (0–31); each entry replaces
    // that layer's name, "" clears it, unlisted layers keep theirs (built in:
    // 0 "Default", 1 "TransparentFX", 2 "Ignore_Raycast", 4 "Water", 5 "UI").
    // "ignore" (optional) lists pairs of layers, by number or by name (names
    // as known after "layers"), that do not interact; the matrix is reset to
    // "everything interacts" first, so loading twice gives the same result.
    // Bad entries are skipped, each an error "<file>: <JSON pointer>:
    // expected <what>, got <value>" (as every authored file reports them);
    // settings that are not an object change nothing. Returns false if any
    // entry was bad. Engine::Reset restores the defaults, so load again after
    // a reset.
    static bool LoadSettings(const nlohmann::json& settings, std::string_view file = "physics.json");
    // The same, with the faults going to `reader` instead of the log.
    static void LoadSettings(const nlohmann::json& settings, JsonReader& reader);
};

} // namespace engine
