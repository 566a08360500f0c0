/*
 * Turns the room's data file into live scene objects and hands back references to those that later
 * set-up needs. Build reads the file once, fills the Map on the root with platforms, trap spots
 * and boss points, and only then wakes the spawner that reads it; the background, UFO, camera,
 * light and pool follow. Small helpers create the markers and boxes from plain defaults that stand
 * when a field is missing. Templates and materials must be registered first, since boxes are
 * painted by material name and the UFO is instantiated from its template.
 */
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
#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/layer_mask.hpp"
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

// Shared by solids and platforms alike, as both are made by Block; only their layers tell them
// apart.
constexpr const char* GROUND_TAG = "Ground";

// An empty marker with no renderer or collider: just a transform for other code to refer to. It
// faces yaw 0 unless told otherwise.
engine::Transform& Point(engine::Transform& parent, std::string name, engine::Vector3 position, float yaw = 0.0f) {
    engine::SceneObject* object = engine::SceneObject::Create(std::move(name), &parent);
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    return object->transform();
}

// A box of the room: scaled to its size so a platform's scale is its extent
// (the diamonds' placement reads it).
engine::SceneObject* Block(engine::Transform& parent, const TemplateTuning& t, int layer) {
    std::string name;
    t.Read("name", name);
    engine::SceneObject* block = engine::SceneObject::Create(std::move(name), &parent);
    block->tag = GROUND_TAG;
    block->SetLayer(layer);
    engine::Vector3 center = engine::Vector3::zero();
    t.Read("center", center);
    engine::Vector3 size = engine::Vector3::one();
    t.Read("size", size);
    block->transform().SetPosition(center);
    block->transform().SetLocalScale(size);
    // The collider gets no size of its own here: the transform's scale, set just above, gives the
    // box its extent.
    block->AddComponent<engine::BoxCollider>();
    std::string material;
    t.Read("material", material);
    ModelKit::Paint(*block, engine::PrimitiveKind::Box, material);
    return block;
}

// A colour "#rrggbb" or "#rrggbbaa" the room must give; a missing or bad one
// is a data error and `color` keeps the component's own.
void ReadColor(const TemplateTuning& t, std::string_view key, engine::Color& color) {
    std::string text;
    // FromHex runs only when Read found text, so a missing key is not reported a second time as a
    // malformed colour.
    if (t.Read(key, text) && !engine::Color::FromHex(text, color)) {
        // The reader only collects faults into this list; the loop below is what writes them to
        // the log.
        std::vector<engine::JsonFault> faults;
        engine::JsonReader reader(t.source(), faults);
        reader.Expected(engine::JsonReader::Join(t.path(), key), "a colour \"#rrggbb\" or \"#rrggbbaa\"",
                        nlohmann::json(text));
        for (const engine::JsonFault& fault : faults) {
            engine::Log::Error(fault.Text());
        }
    }
}

// A point of the room: where it is and which way it faces, both required.
engine::Transform& Spot(engine::Transform& parent, std::string name, const TemplateTuning& t) {
    engine::Vector3 position = engine::Vector3::zero();
    t.Read("position", position);
    float yaw = 0.0f;
    t.Read("yaw", yaw);
    return Point(parent, std::move(name), position, yaw);
}

// Gives the zero vector when the field can't be read, so the point is still created, at the
// origin, and the build goes on.
engine::Vector3 RequiredVector(const TemplateTuning& t, std::string_view key) {
    engine::Vector3 value = engine::Vector3::zero();
    t.Read(key, value);
    return value;
}

void BuildSpots(Map& map, engine::Transform& parent, const TemplateTuning& room) {
    const TemplateTuning spots = room.Section("trapSpots");
    // Starts at Gorlo, so trap kinds numbered below it get neither a group nor a list of spots.
    for (int k = static_cast<int>(TrapType::Gorlo); k < TRAP_TYPE_COUNT; ++k) {
        const auto kind = static_cast<TrapType>(k);
        const std::string kindName(ToString(kind));
        engine::SceneObject* group = engine::SceneObject::Create("Spots" + kindName, &parent);
        Map::TransformList& list = map.trapTransforms[kind];
        int n = 0;
        for (const TemplateTuning& spot : spots.List(kindName)) {
            // Numbering restarts at 0 for each kind: three entries give the kind's name followed
            // by 0, 1 and 2, in file order.
            list.emplace_back(&Spot(group->transform(), kindName + std::to_string(n++), spot));
        }
    }
}

// Fills three lists on the Map whose entries carry no key, so a point's place in its list is its
// identity. Keep the order in which they are appended.
void BuildBossPoints(Map& map, engine::Transform& parent, const TemplateTuning& room) {
    engine::SceneObject* bossPlatforms = engine::SceneObject::Create("BossPlatforms", &parent);
    std::vector<engine::JsonFault> faults;
    engine::JsonReader reader(room.source(), faults);
    // The entries are bare vectors rather than objects with fields, so they are read through the
    // JSON reader directly instead of as tuning sections.
    if (const nlohmann::json* platforms = reader.Array(room.json(), "", "bossPlatforms")) {
        for (size_t i = 0; i < platforms->size(); ++i) {
            engine::Vector3 at = engine::Vector3::zero();
            reader.ReadVector((*platforms)[i], engine::JsonReader::Index("/bossPlatforms", i), at);
            // A malformed entry still adds a point, at the origin, so the entries after it keep
            // the index they have in the file.
            map.bossPlatforms.emplace_back(&Point(bossPlatforms->transform(), "BossPlatform" + std::to_string(i), at));
        }
    }
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error(fault.Text());
    }

    engine::SceneObject* birdPoints = engine::SceneObject::Create("BossBirdPoints", &parent);
    const TemplateTuning bird = room.Section("bossBirdPoints");
    // This order fixes the indices: left is 0, right 1, top 2, idle 3, leftDropLimit 4 and
    // rightDropLimit 5. Reordering the names would silently move the points under whoever indexes
    // the list.
    for (const char* name : {"left", "right", "top", "idle", "leftDropLimit", "rightDropLimit"}) {
        map.bossBirdPoint.emplace_back(&Point(birdPoints->transform(), name, RequiredVector(bird, name)));
    }

    engine::SceneObject* spawnPoints = engine::SceneObject::Create("BossSpawnPoints", &parent);
    const TemplateTuning spawn = room.Section("bossSpawnPoints");
    // One point per boss type, in enum order, so a BossType's number is also the index of its
    // spawn point.
    for (int b = 0; b < BOSS_TYPE_COUNT; ++b) {
        const std::string name(ToString(static_cast<BossType>(b)));
        map.bossSpawnPoint.emplace_back(&Point(spawnPoints->transform(), name, RequiredVector(spawn, name)));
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
    const std::string file(PHYSICS_FILE);
    const std::optional<std::string> text = engine::Resources::ReadText(PHYSICS_FILE);
    if (!text) {
        return false;
    }
    std::vector<engine::JsonFault> faults;
    engine::JsonReader reader(file, faults);
    if (const std::optional<nlohmann::json> settings = reader.Parse(*text)) {
        // Has to come before the check below, which asks LayerMask for the names as they stand
        // once the file has been applied.
        engine::Physics::LoadSettings(*settings, reader);
        // The code sets and tests layers by number; the data must name them
        // as the code means them.
        for (const PhysicsLayers::Named& expected : PhysicsLayers::ALL) {
            const std::string actual = engine::LayerMask::LayerToName(expected.layer);
            // An exact comparison that works both ways: a layer the code names must have that
            // name, and one listed with an empty name must have none. Either mismatch is added to
            // the faults.
            if (actual != expected.name) {
                const std::string what = expected.name.empty()
                                             ? "no name (the game's code leaves layer " +
                                                   std::to_string(expected.layer) + " unnamed)"
                                             : "\"" + std::string(expected.name) + "\" (the name the game's code gives layer " +
                                                   std::to_string(expected.layer) + ")";
                reader.Expected(engine::JsonReader::Join("/layers", std::to_string(expected.layer)), what,
                                nlohmann::json(actual));
            }
        }
    }
    for (const engine::JsonFault& fault : faults) {
        // Only a fault without a location gets the note about defaults; one that points at a field
        // is logged as it is.
        engine::Log::Error(fault.Text() + (fault.location.empty() ? "; the physics keeps its defaults" : ""));
    }
    // False also covers a file that was applied but had faults, such as one wrong layer name. What
    // LoadSettings took in is not rolled back.
    return faults.empty();
}

RoomBuilder::Room RoomBuilder::Build() {
    // Applied again even if RegisterTemplates has already done so, and before the first collider
    // is created.
    ApplyPhysicsSettings();
    // Every value below comes from the room file, with no second copy in
    // code: one it lacks or gets wrong is logged as a data error naming the
    // file and field, and the object keeps its component's own value.
    const TemplateTuning room = TemplateTuning::ReadData(std::string(ROOM_FILE));
    Room made;

    engine::SceneObject* poolManager = engine::SceneObject::Create("FastPoolManager");
    poolManager->AddComponent<Zelmar::Core::Runtime::Pool::FastPoolManager>();

    engine::SceneObject* root = engine::SceneObject::Create("Room");
    made.root = root;
    Map& map = root->AddComponent<Map>();
    made.map = &map;

    // Lets a platform entry refer to a solid by name. If two solids share a name, both stay in the
    // scene but the later one is found here.
    std::map<std::string, engine::SceneObject*> solids;
    for (const TemplateTuning& solid : room.List("solids")) {
        engine::SceneObject* block = Block(root->transform(), solid, PhysicsLayers::GROUND);
        solids[block->name] = block;
    }
    engine::SceneObject* platformGroup = engine::SceneObject::Create("Platforms", &root->transform());
    for (const TemplateTuning& platform : room.List("platforms")) {
        // A platform comes in two forms. With "solid" it reuses a box already built, which keeps
        // the GROUND layer; without it, a new box is made on the inactive platform layer.
        if (platform.Has("solid")) {
            std::string name;
            platform.Read("solid", name);
            const auto found = solids.find(name);
            if (found == solids.end()) {
                engine::Log::Error(room.source() + ": " + engine::JsonReader::Join(platform.path(), "solid") +
                                   ": \"" + name + "\" is not the name of a solid");
                // The entry is dropped rather than left empty, so later platforms sit one place
                // lower in the list than in the file.
                continue;
            }
            map.platforms.emplace_back(&found->second->transform());
            continue;
        }
        // Platforms start as not under the player.
        engine::SceneObject* block = Block(platformGroup->transform(), platform, PhysicsLayers::INACTIVE_PLATFORM);
        map.platforms.emplace_back(&block->transform());
    }
    std::string scoreTut;
    room.Read("scoreTutPlatform", scoreTut);
    // Runs after the list is complete and compares object names, so a solid reused as a platform
    // can match too. There is no early exit: of several with the same name, the last one wins.
    for (const auto& platform : map.platforms) {
        if (platform && platform->gameObject().name == scoreTut) {
            map.scoreTutPlatform = platform.Get();
        }
    }
    if (!map.scoreTutPlatform) {
        engine::Log::Error(room.source() + ": /scoreTutPlatform: \"" + scoreTut + "\" is not the name of a platform");
    }

    BuildSpots(map, root->transform(), room);
    BuildBossPoints(map, root->transform(), room);
    const TemplateTuning tut = room.Section("tutPlatform");
    // Uses Spot rather than Point because this place needs a facing as well as a position.
    map.tutPlatform = &Spot(root->transform(), "TutorialTrapSpot", tut);
    made.respawnPoint = &Point(root->transform(), "RespawnPoint", RequiredVector(room, "respawnPoint"));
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
    background->transform().SetPosition(RequiredVector(backdrop, "position"));
    auto& picture = background->AddComponent<engine::SpriteRenderer>();
    // A width or height of zero or less is refused as a data error, and the sprite keeps its own
    // size on that axis.
    backdrop.Read("width", picture.size.x, engine::JsonNumberRange::Positive());
    backdrop.Read("height", picture.size.y, engine::JsonNumberRange::Positive());
    // Low, so sprites with a higher order are drawn over the backdrop.
    picture.sortingOrder = -100;
    // Held inactive like the spawner, so that BGManager wakes with its renderer already set.
    background->SetActive(false);
    BGManager& bg = background->AddComponent<BGManager>();
    bg._renderer = &picture;
    background->SetActive(true);
    made.background = &bg;

    const TemplateTuning flight = room.Section("ufo");
    // Created before the UFO, which needs it as its destination, and kept in the room even if no
    // UFO can be made.
    engine::Transform& ufoEnd = Point(root->transform(), "UfoEndPoint", RequiredVector(flight, "end"));
    if (const engine::Template* ufoTemplate = engine::Resources::LoadTemplate(UfoTemplate::NAME)) {
        engine::SceneObject* saucer = engine::Instantiate(*ufoTemplate, RequiredVector(flight, "start"),
                                                          engine::Quaternion::identity());
        // Without a UFO component the instance stays in the scene but made.ufo stays empty, so
        // callers have to test it before use.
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
    cameraObject->transform().SetPosition(RequiredVector(view, "position"));
    float pitch = 0.0f;
    // Only the pitch is authored; yaw and roll stay 0, so a missing value leaves the camera level.
    view.Read("pitch", pitch);
    cameraObject->transform().SetEulerAngles({pitch, 0.0f, 0.0f});
    auto& camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraShake>();
    // A field of view near 0 or 180 degrees shows nothing useful.
    view.Read("fieldOfView", camera.fieldOfView, engine::JsonNumberRange::Between(1.0, 179.0));
    // Set in code rather than read from the room file, so geometry more than 200 units away is
    // clipped whatever the data says.
    camera.farClipPlane = 200.0f;
    ReadColor(view, "background", camera.backgroundColor);
    if (view.Has("framing")) {
        // The authored position above is only the start: the framing places
        // the camera for the window's shape from the first drawn frame on.
        const TemplateTuning framing = view.Section("framing");
        auto& frame = cameraObject->AddComponent<CameraFraming>();
        // Starts from the component's own edges, so a missing areaMin or areaMax leaves that pair
        // as it was. An areaMin of (-5, -3, 0) sets left to -5 and bottom to -3; z is ignored.
        engine::Vector3 low{frame.left, frame.bottom, 0.0f};
        framing.Read("areaMin", low);
        engine::Vector3 high{frame.right, frame.top, 0.0f};
        framing.Read("areaMax", high);
        frame.left = low.x;
        frame.bottom = low.y;
        frame.right = high.x;
        frame.top = high.y;
        // The insets are optional, unlike the area: one left out simply counts as 0.
        frame.topInset = framing.Float("topInset", 0.0f);
        frame.bottomInset = framing.Float("bottomInset", 0.0f);
        frame.sideInset = framing.Float("sideInset", 0.0f);
        // Comes last because it works from the edges and insets assigned above.
        frame.Apply(camera, camera.aspect());
    }

    const TemplateTuning lamp = room.Section("light");
    engine::SceneObject* lightObject = engine::SceneObject::Create("Directional Light");
    lightObject->transform().SetEulerAngles(RequiredVector(lamp, "euler"));
    auto& light = lightObject->AddComponent<engine::Light>();
    // Zero is accepted and gives an unlit lamp; a negative value is refused and the component's
    // intensity stays.
    lamp.Read("intensity", light.intensity, engine::JsonNumberRange::AtLeast(0.0f));
    ReadColor(lamp, "color", light.color);

    // Returned in the struct as shared ownership, so the pool outlives this function for as long
    // as a caller keeps it.
    made.objectPool = ObjectPoolLoader::Load();
    return made;
}
