#pragma once

#include "engine/object.hpp"

#include <memory>
#include <string_view>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine
class BGManager;
class Map;
class MapController;
class ObjectPool;
class UFO;

// Builds the room of data/room.json into the current scene: the floor,
// walls and ceiling, the platforms, the trap spots and boss points (the
// Map), the spawner, the pool manager, the background, the UFO, the camera
// and the light; and applies data/physics.json (layers and the collision
// matrix that makes only the platform under the player solid).
class RoomBuilder final {
public:
    static constexpr std::string_view ROOM_FILE = "room.json";
    static constexpr std::string_view PHYSICS_FILE = "physics.json";

    struct Room {
        engine::Ref<Map> map;
        engine::Ref<MapController> mapController;
        engine::Ref<BGManager> background;
        engine::Ref<UFO> ufo;
        engine::Ref<engine::Transform> respawnPoint;
        engine::Ref<engine::SceneObject> root;
        // The pool of the room's templates, for GameManager::objectPool.
        std::shared_ptr<ObjectPool> objectPool;
    };

    // The templates of the room's objects: the character, the diamond, the
    // eleven effects and the UFO, with the physics settings their layer
    // masks name. Registering again replaces them.
    static void RegisterTemplates();
    // Applies data/physics.json; false (logged) when it could not be read.
    static bool ApplyPhysicsSettings();
    // Builds the room; the spawner wakes with the room set. Register the
    // templates (the room's and the traps') first.
    static Room Build();
};
