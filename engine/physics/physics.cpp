#include "engine/physics/physics.hpp"

#include "engine/log.hpp"
#include "engine/physics/physics_world.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

namespace {

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide;
}

// A layer given by number or by name; -1 (after logging) when neither works.
int ResolveLayer(const nlohmann::json& entry) {
    if (entry.is_number_integer()) {
        auto n = entry.get<long long>();
        if (n >= 0 && n < 32) {
            return static_cast<int>(n);
        }
        Log::Error("Physics settings: layer " + std::to_string(n) + " is not between 0 and 31");
        return -1;
    }
    if (entry.is_string()) {
        const auto& name = entry.get_ref<const std::string&>();
        int layer = PhysicsWorld::Get().LayerByName(name);
        if (layer < 0) {
            Log::Error("Physics settings: no layer is named '" + name + "'");
        }
        return layer;
    }
    Log::Error("Physics settings: a layer must be a number or a name, not " + entry.dump());
    return -1;
}

bool LoadLayerNames(const nlohmann::json& layers) {
    if (!layers.is_object()) {
        Log::Error("Physics settings: \"layers\" must be an object of layer number to name");
        return false;
    }
    bool ok = true;
    auto& world = PhysicsWorld::Get();
    for (const auto& [key, value] : layers.items()) {
        int layer = -1;
        bool digits =
            !key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos;
        if (digits) {
            layer = std::stoi(key);
        }
        if (layer < 0 || layer > 31) {
            Log::Error("Physics settings: layer key '" + key + "' is not a layer number between 0 and 31");
            ok = false;
            continue;
        }
        if (!value.is_string()) {
            Log::Error("Physics settings: the name of layer " + key + " must be a string");
            ok = false;
            continue;
        }
        world.SetLayerName(layer, value.get_ref<const std::string&>());
    }
    return ok;
}

bool LoadIgnoredPairs(const nlohmann::json& pairs) {
    if (!pairs.is_array()) {
        Log::Error("Physics settings: \"ignore\" must be an array of layer pairs");
        return false;
    }
    bool ok = true;
    for (const auto& pair : pairs) {
        if (!pair.is_array() || pair.size() != 2) {
            Log::Error("Physics settings: an \"ignore\" entry must hold two layers, not " + pair.dump());
            ok = false;
            continue;
        }
        int a = ResolveLayer(pair[0]);
        int b = ResolveLayer(pair[1]);
        if (a < 0 || b < 0) {
            ok = false;
            continue;
        }
        PhysicsWorld::Get().SetLayersInteract(a, b, false);
    }
    return ok;
}

} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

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

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().SetLayersInteract(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto& world = PhysicsWorld::Get();
    bool valid = layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32;
    return valid && !world.LayersInteract(layer1, layer2);
}

bool Physics::LoadSettings(const nlohmann::json& settings) {
    if (!settings.is_object()) {
        Log::Error("Physics settings must be a JSON object; the defaults stay");
        return false;
    }
    bool ok = true;
    if (auto it = settings.find("layers"); it != settings.end()) {
        ok = LoadLayerNames(*it) && ok;
    }
    auto& world = PhysicsWorld::Get();
    for (int a = 0; a < 32; ++a) {
        for (int b = a; b < 32; ++b) {
            world.SetLayersInteract(a, b, true);
        }
    }
    if (auto it = settings.find("ignore"); it != settings.end()) {
        ok = LoadIgnoredPairs(*it) && ok;
    }
    return ok;
}

} // namespace engine
