#include "content/room_builder.hpp"

#include "content/camera_framing.hpp"
#include "gameplay/camera_shake.hpp"

#include "content/character_template.hpp"
#include "content/diamond_template.hpp"
#include "content/effect_templates.hpp"
#include "content/model_kit.hpp"
#include "content/object_pool_loader.hpp"
#include "content/template_tuning.hpp"
#include "content/ufo_template.hpp"

#include "gameplay/bg_manager.hpp"
#include "gameplay/content_enums.hpp"
#include "gameplay/map.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/physics_layers.hpp"
#include "gameplay/ufo.hpp"

#include "core/pool/fast_pool_manager.hpp"
#include "engine/log.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

constexpr const char* GROUND_TAG = "Ground";

engine::Transform& Point(engine::Transform& parent, std::string name, engine::Vector3 position, float yaw = 0.0f) {
    engine::SceneObject* object = engine::SceneObject::Create(std::move(name), &parent);
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    return object->transform();
}

// A box of the room: scaled to its size so a platform's scale is its extent
// (the diamonds' placement reads it).
engine::SceneObject* Block(engine::Transform& parent, const TemplateTuning& t, int layer) {
    engine::SceneObject* block = engine::SceneObject::Create(t.String("name", "Block"), &parent);
    block->tag = GROUND_TAG;
    block->SetLayer(layer);
    block->transform().SetPosition(t.Vector("center", engine::Vector3::zero()));
    block->transform().SetLocalScale(t.Vector("size", engine::Vector3::one()));
    block->AddComponent<engine::BoxCollider>();
    ModelKit::Paint(*block, engine::PrimitiveKind::Box, t.String("material", "room_wall"));
    return block;
}

engine::Color ColorOr(const TemplateTuning& t, std::string_view key, engine::Color fallback) {
    engine::Color color = fallback;
    if (t.Has(key) && !engine::Color::FromHex(t.String(key, ""), color)) {
        engine::Log::Error(t.source() + ": '" + std::string(key) + "' is not a colour");
    }
    return color;
}

void BuildSpots(Map& map, engine::Transform& parent, const TemplateTuning& room) {
    const TemplateTuning spots = room.Section("trapSpots");
    for (int k = static_cast<int>(TrapType::Gorlo); k < TRAP_TYPE_COUNT; ++k) {
        const auto kind = static_cast<TrapType>(k);
        const std::string kindName(ToString(kind));
        engine::SceneObject* group = engine::SceneObject::Create("Spots" + kindName, &parent);
        Map::TransformList& list = map.trapTransforms[kind];
        int n = 0;
        for (const TemplateTuning& spot : spots.List(kindName)) {
            list.emplace_back(&Point(group->transform(), kindName + std::to_string(n++),
                                     spot.Vector("position", engine::Vector3::zero()), spot.Float("yaw", -90.0f)));
        }
    }
}

void BuildBossPoints(Map& map, engine::Transform& parent, const TemplateTuning& room) {
    engine::SceneObject* bossPlatforms = engine::SceneObject::Create("BossPlatforms", &parent);
    const auto platforms = room.json().find("bossPlatforms");
    if (platforms != room.json().end() && platforms->is_array()) {
        for (size_t i = 0; i < platforms->size(); ++i) {
            const TemplateTuning entry(room.source(), nlohmann::json{{"p", (*platforms)[i]}});
            map.bossPlatforms.emplace_back(
                &Point(bossPlatforms->transform(), "BossPlatform" + std::to_string(i), entry.Vector("p", {})));
        }
    } else {
        engine::Log::Error(room.source() + ": 'bossPlatforms' is not a list");
    }

    engine::SceneObject* birdPoints = engine::SceneObject::Create("BossBirdPoints", &parent);
    const TemplateTuning bird = room.Section("bossBirdPoints");
    for (const char* name : {"left", "right", "top", "idle", "leftDropLimit", "rightDropLimit"}) {
        map.bossBirdPoint.emplace_back(&Point(birdPoints->transform(), name, bird.Vector(name, {})));
    }

    engine::SceneObject* spawnPoints = engine::SceneObject::Create("BossSpawnPoints", &parent);
    const TemplateTuning spawn = room.Section("bossSpawnPoints");
    for (int b = 0; b < BOSS_TYPE_COUNT; ++b) {
        const std::string name(ToString(static_cast<BossType>(b)));
        map.bossSpawnPoint.emplace_back(&Point(spawnPoints->transform(), name, spawn.Vector(name, {})));
    }
}

} // namespace

void RoomBuilder::RegisterTemplates() {
    // The character's layer masks name the project's layers.
    ApplyPhysicsSettings();
    ModelKit::LoadMaterials();
    CharacterTemplate::Register();
    DiamondTemplate::Register();
    EffectTemplates::Register();
    UfoTemplate::Register();
}

bool RoomBuilder::ApplyPhysicsSettings() {
    const std::optional<std::string> text = engine::Resources::ReadText(PHYSICS_FILE);
    if (!text) {
        return false;
    }
    const nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
    if (settings.is_discarded()) {
        engine::Log::Error(std::string(PHYSICS_FILE) + " is not JSON; the physics keeps its defaults");
        return false;
    }
    bool ok = engine::Physics::LoadSettings(settings);
    // The code sets and tests layers by number; the data must name them as
    // the code means them.
    for (const std::string& problem : PhysicsLayers::Check()) {
        engine::Log::Error(std::string(PHYSICS_FILE) + ": " + problem);
        ok = false;
    }
    return ok;
}

RoomBuilder::Room RoomBuilder::Build() {
    ApplyPhysicsSettings();
    // Every value below comes from the room file; one it lacks is logged as
    // a data error naming the file and key, and the value written beside the
    // read (the shipped file's own) stands in for it.
    const TemplateTuning room = TemplateTuning::ReadData(std::string(ROOM_FILE));
    Room made;

    engine::SceneObject* poolManager = engine::SceneObject::Create("FastPoolManager");
    poolManager->AddComponent<Zelmar::Core::Runtime::Pool::FastPoolManager>();

    engine::SceneObject* root = engine::SceneObject::Create("Room");
    made.root = root;
    Map& map = root->AddComponent<Map>();
    made.map = &map;

    std::map<std::string, engine::SceneObject*> solids;
    for (const TemplateTuning& solid : room.List("solids")) {
        engine::SceneObject* block = Block(root->transform(), solid, PhysicsLayers::GROUND);
        solids[block->name] = block;
    }
    engine::SceneObject* platformGroup = engine::SceneObject::Create("Platforms", &root->transform());
    for (const TemplateTuning& platform : room.List("platforms")) {
        if (platform.Has("solid")) {
            const std::string name = platform.String("solid", "");
            const auto found = solids.find(name);
            if (found == solids.end()) {
                engine::Log::Error(room.source() + ": the platform list names an unknown solid '" + name + "'");
                continue;
            }
            map.platforms.emplace_back(&found->second->transform());
            continue;
        }
        // Platforms start as not under the player.
        engine::SceneObject* block = Block(platformGroup->transform(), platform, PhysicsLayers::INACTIVE_PLATFORM);
        map.platforms.emplace_back(&block->transform());
    }
    const std::string scoreTut = room.String("scoreTutPlatform", "");
    for (const auto& platform : map.platforms) {
        if (platform && platform->gameObject().name == scoreTut) {
            map.scoreTutPlatform = platform.Get();
        }
    }
    if (!map.scoreTutPlatform) {
        engine::Log::Error(room.source() + ": 'scoreTutPlatform' names no platform");
    }

    BuildSpots(map, root->transform(), room);
    BuildBossPoints(map, root->transform(), room);
    const TemplateTuning tut = room.Section("tutPlatform");
    map.tutPlatform = &Point(root->transform(), "TutorialTrapSpot", tut.Vector("position", {}), tut.Float("yaw", -90.0f));
    made.respawnPoint = &Point(root->transform(), "RespawnPoint", room.Vector("respawnPoint", {-3.6f, -3.5f, 0.0f}));
    made.respawnPoint->gameObject().tag = "Respawn";

    // Inactive while its room goes in: the spawner lists the platforms when it wakes.
    engine::SceneObject* spawner = engine::SceneObject::Create("MapController");
    spawner->SetActive(false);
    MapController& controller = spawner->AddComponent<MapController>();
    controller.map = &map;
    spawner->SetActive(true);
    made.mapController = &controller;

    const TemplateTuning backdrop = room.Section("background");
    engine::SceneObject* background = engine::SceneObject::Create("Background");
    background->transform().SetPosition(backdrop.Vector("position", {0.0f, 6.6f, 3.0f}));
    auto& picture = background->AddComponent<engine::SpriteRenderer>();
    picture.size = {backdrop.Float("width", 19.0f), backdrop.Float("height", 33.0f)};
    picture.sortingOrder = -100;
    background->SetActive(false);
    BGManager& bg = background->AddComponent<BGManager>();
    bg._renderer = &picture;
    background->SetActive(true);
    made.background = &bg;

    const TemplateTuning flight = room.Section("ufo");
    engine::Transform& ufoEnd = Point(root->transform(), "UfoEndPoint", flight.Vector("end", {12.0f, 26.0f, 0.0f}));
    if (const engine::Template* ufoTemplate = engine::Resources::LoadTemplate(UfoTemplate::NAME)) {
        engine::SceneObject* saucer = engine::Instantiate(*ufoTemplate, flight.Vector("start", {-11.5f, 24.5f, 0.0f}),
                                                          engine::Quaternion::identity());
        if (UFO* ufo = saucer->GetComponent<UFO>()) {
            ufo->endPoint = &ufoEnd;
            made.ufo = ufo;
        }
    } else {
        engine::Log::Error("RoomBuilder: the UFO template is not registered");
    }

    const TemplateTuning view = room.Section("camera");
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition(view.Vector("position", {0.0f, 6.6f, -64.0f}));
    cameraObject->transform().SetEulerAngles({view.Float("pitch", 0.5f), 0.0f, 0.0f});
    auto& camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraShake>();
    camera.fieldOfView = view.Float("fieldOfView", 27.0f);
    camera.farClipPlane = 200.0f;
    camera.backgroundColor = ColorOr(view, "background", camera.backgroundColor);
    if (view.Has("framing")) {
        // The authored position above is only the start: the framing places
        // the camera for the window's shape from the first drawn frame on.
        const TemplateTuning framing = view.Section("framing");
        auto& frame = cameraObject->AddComponent<CameraFraming>();
        const engine::Vector3 low = framing.Vector("areaMin", {frame.left, frame.bottom, 0.0f});
        const engine::Vector3 high = framing.Vector("areaMax", {frame.right, frame.top, 0.0f});
        frame.left = low.x;
        frame.bottom = low.y;
        frame.right = high.x;
        frame.top = high.y;
        frame.topInset = framing.Float("topInset", 0.0f);
        frame.bottomInset = framing.Float("bottomInset", 0.0f);
        frame.sideInset = framing.Float("sideInset", 0.0f);
        frame.Apply(camera, camera.aspect());
    }

    const TemplateTuning lamp = room.Section("light");
    engine::SceneObject* lightObject = engine::SceneObject::Create("Directional Light");
    lightObject->transform().SetEulerAngles(lamp.Vector("euler", {48.0f, 32.0f, 0.0f}));
    auto& light = lightObject->AddComponent<engine::Light>();
    light.intensity = lamp.Float("intensity", 1.0f);
    light.color = ColorOr(lamp, "color", engine::Color::white());

    made.objectPool = ObjectPoolLoader::Load();
    return made;
}
