/*
 * Forwards static physics calls to the single PhysicsWorld and loads its layer settings from JSON.
 * The query overloads unpack rays and reduce the trigger option to a bool before reaching the
 * world. Loading goes through a JsonReader that gathers faults, so one bad entry is reported and
 * skipped while the rest still apply. Names are loaded before ignored pairs, because a pair may
 * refer to a layer by its name.
 */
#include "engine/physics/physics.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/physics/physics_world.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

namespace {

// Any value other than Collide leaves triggers out.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide;
}

constexpr std::string_view LAYER = "a layer number from 0 to 31 or a layer's name";

// A layer given by number or by name; -1 (with a fault) when neither works.
int ResolveLayer(JsonReader& reader, const nlohmann::json& entry, const std::string& location) {
    if (entry.is_number()) {
        int layer = -1;
        return reader.ReadInt(entry, location, layer, JsonIntRange::Between(0, 31)) ? layer : -1;
    }
    if (entry.is_string()) {
        const int layer = PhysicsWorld::Get().LayerByName(entry.get_ref<const std::string&>());
        if (layer < 0) {
            reader.Expected(location, LAYER, entry);
        }
        return layer;
    }
    reader.Expected(location, LAYER, entry);
    return -1;
}

void LoadLayerNames(JsonReader& reader, const nlohmann::json& layers) {
    auto& world = PhysicsWorld::Get();
    for (const auto& [key, value] : layers.items()) {
        const std::string location = JsonReader::Join("/layers", key);
        int layer = -1;
        // Allowing only one or two digits means std::stoi can neither throw nor overflow. "7" and
        // "07" both name layer 7, while "007" is refused.
        const bool digits =
            !key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos;
        if (digits) {
            layer = std::stoi(key);
        }
        // Keys that are not digits still hold -1 here, so this one test refuses them along with
        // numbers such as 32 or 99.
        if (layer < 0 || layer > 31) {
            reader.Expected(location, "a field named by a layer number from 0 to 31", nlohmann::json(key));
            continue;
        }
        std::string name;
        // A value that cannot be read as a string leaves the layer's present name alone.
        if (reader.ReadString(value, location, name)) {
            world.SetLayerName(layer, name);
        }
    }
}

// A pair may name the same layer twice: [3, 3] stops layer 3 from interacting with itself.
void LoadIgnoredPairs(JsonReader& reader, const nlohmann::json& pairs) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const nlohmann::json& pair = pairs[i];
        const std::string location = JsonReader::Index("/ignore", i);
        if (!pair.is_array() || pair.size() != 2) {
            reader.Expected(location, "a pair of layers [a, b]", pair);
            continue;
        }
        // Both entries are resolved before either is checked, so a pair with two bad layers gets
        // both faults reported at once.
        const int a = ResolveLayer(reader, pair[0], JsonReader::Index(location, 0));
        const int b = ResolveLayer(reader, pair[1], JsonReader::Index(location, 1));
        if (a >= 0 && b >= 0) {
            PhysicsWorld::Get().SetLayersInteract(a, b, false);
        }
    }
}

} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The world's ray cast needs somewhere to write its hit, even when the caller wants only the
    // yes or no.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Results go into the caller's array of `capacity` entries, which the caller owns and must keep at
// least that large.
int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, results, capacity, maxDistance, layerMask,
                                          HitTriggers(triggers));
}

int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    return RaycastNonAlloc(ray.origin, ray.direction, results, capacity, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                   int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, capacity, layerMask,
                                             HitTriggers(triggers));
}

// The world stores whether layers interact, the opposite of ignoring, so the flag is inverted here
// and again when read back.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().SetLayersInteract(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto& world = PhysicsWorld::Get();
    bool valid = layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32;
    // The range test comes first, so the world is not asked about a layer outside 0 to 31; such a
    // layer reads as not ignored.
    return valid && !world.LayersInteract(layer1, layer2);
}

// False means at least one fault was logged, not that nothing was applied: the valid entries have
// already taken effect.
bool Physics::LoadSettings(const nlohmann::json& settings, std::string_view file) {
    std::vector<JsonFault> faults;
    JsonReader reader(std::string(file), faults);
    LoadSettings(settings, reader);
    for (const JsonFault& fault : faults) {
        Log::Error(fault.Text());
    }
    return faults.empty();
}

void Physics::LoadSettings(const nlohmann::json& settings, JsonReader& reader) {
    // Leaving here keeps the current names and layer pairs untouched.
    if (!settings.is_object()) {
        reader.Expected("", "an object at the top of the file", settings);
        return;
    }
    reader.OnlyFields(settings, "", {"comment", "layers", "ignore"});
    if (const nlohmann::json* layers = reader.Object(settings, "", "layers", JsonReader::Need::Optional)) {
        LoadLayerNames(reader, *layers);
    }
    auto& world = PhysicsWorld::Get();
    // Every pair is switched back on first, so ignores from an earlier load or from
    // IgnoreLayerCollision do not linger. Starting b at a covers each unordered pair once, a layer
    // with itself included: 528 calls rather than 1024. This must run before the ignored pairs are
    // read, or it would undo them.
    for (int a = 0; a < 32; ++a) {
        for (int b = a; b < 32; ++b) {
            world.SetLayersInteract(a, b, true);
        }
    }
    if (const nlohmann::json* pairs = reader.Array(settings, "", "ignore", JsonReader::Need::Optional)) {
        LoadIgnoredPairs(reader, *pairs);
    }
}

} // namespace engine
