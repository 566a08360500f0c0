#pragma once

// The game scene with the real room (data/room.json, data/physics.json) and
// the room's templates, on small hand-made level and trap tables. Traps and
// bosses are stand-ins that record how the spawner started them.
#include "game_run_fixture.hpp"

#include "content/room_builder.hpp"
#include "gameplay/boss.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/map.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_controller.hpp"
#include "gameplay/trap.hpp"
#include "gameplay/trap_data.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace room {

// A trap that only records its start; its life is the base timer.
class ProbeTrap final : public Trap {
public:
    void SetInfo(TrapType trapType, float duration, bool rotate) override {
        lastDuration = duration;
        lastRotate = rotate;
        ++starts;
        Trap::SetInfo(trapType, duration, rotate);
    }
    float lastDuration = 0.0f;
    bool lastRotate = false;
    int starts = 0;
};

class ProbeBoss final : public Boss {
public:
    void SetInfo(engine::Transform* playerTransform, int hitPoints) override {
        ++starts;
        Boss::SetInfo(playerTransform, hitPoints);
    }
    int starts = 0;
};

inline void RegisterProbeTemplates() {
    for (int k = static_cast<int>(TrapType::Gorlo); k < TRAP_TYPE_COUNT; ++k) {
        const std::string name = "Trap/" + std::string(ToString(static_cast<TrapType>(k)));
        engine::Resources::RegisterTemplate(engine::Template{name, [](engine::SceneObject& root) {
                                                                 root.AddComponent<engine::BoxCollider>().SetIsTrigger(
                                                                     true);
                                                                 root.AddComponent<ProbeTrap>();
                                                             }});
    }
    for (int b = static_cast<int>(BossType::Boss_SkreeBird); b < BOSS_TYPE_COUNT; ++b) {
        const std::string name = "Boss/" + std::string(ToString(static_cast<BossType>(b)));
        engine::Resources::RegisterTemplate(engine::Template{name, [](engine::SceneObject& root) {
                                                                 root.AddComponent<ProbeBoss>();
                                                             }});
    }
}

// A level of chapter 1 with the spawner's timings and the five trap rates.
inline LevelUnitData SpawnLevel(float pointInterval, float pointDuration, float trapInterval, int maxTrap,
                                std::array<int, 5> rates, LevelType type = LevelType::Normal_Level) {
    LevelUnitData row = gamerun::Level(1, 100, 600, type, type == LevelType::Boss_Level ? 30 : 0);
    row.PointInterval = pointInterval;
    row.PointDuration = pointDuration;
    row.TrapInterval = trapInterval;
    row.MaxTrap = maxTrap;
    row.Gorlo_rate = rates[0];
    row.Gorlina_rate = rates[1];
    row.Krompa_rate = rates[2];
    row.SkreeBird_rate = rates[3];
    row.Zindle_rate = rates[4];
    return row;
}

inline std::shared_ptr<TrapData> Traps(int max, float duration) {
    auto data = std::make_shared<TrapData>();
    for (int k = static_cast<int>(TrapType::Gorlo); k < TRAP_TYPE_COUNT; ++k) {
        data->rawData.trapRaws.push_back(TrapRaw{static_cast<TrapType>(k), 5, max, 0, duration});
    }
    return data;
}

class RoomTest : public gamerun::GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        MoveTutorialLink::Disconnect();
        RegisterProbeTemplates();
        RoomBuilder::RegisterTemplates();
        // Chapter 1: the tutorial level, a normal level and the boss level.
        levels->levels[1] = {SpawnLevel(3.0f, 100.0f, 4.0f, 3, {1, 1, 1, 1, 1}),
                             SpawnLevel(3.0f, 100.0f, 4.0f, 3, {1, 1, 1, 1, 1}),
                             SpawnLevel(3.0f, 100.0f, 4.0f, 0, {0, 0, 0, 0, 0}, LevelType::Boss_Level)};
        levels->easyLevels = levels->levels;
    }

    void TearDown() override {
        MoveTutorialLink::Disconnect();
        GameRunTest::TearDown();
    }

    // The room first (its spawner and background are then the ones the
    // controller finds), then the managers; the first frame runs.
    void BuildRoom(bool withPlayer = false) {
        room = RoomBuilder::Build();
        if (withPlayer) {
            playerTemplate = engine::Resources::LoadTemplate("Player");
        }
        BuildScene();
        // The game scene's start point is the room's.
        Controller().respawnPoint = room.respawnPoint.Get();
        Manager().objectPool = room.objectPool;
        Manager().trapData = traps;
    }

    MapController& Spawner() { return MapController::Instance(); }
    Map& Room() { return *room.map; }

    // Sets the profile at chapter 1, `level` and starts the spawner directly.
    void StartSpawner(int level, int hpBoss = 0) {
        Profile().currentChapter = 1;
        Profile().currentLevel = level;
        Spawner().StartLevel(hpBoss);
    }

    // Frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        engine::FindObjectsOfType<T>(out);
        return out;
    }

    std::shared_ptr<TrapData> traps = Traps(3, 100.0f);
    RoomBuilder::Room room;
};

// The room with the real character, respawned on the floor, no level running.
class CharacterTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        BuildRoom(true);
        Manager().RespawnPlayer();
        Frames(2);
    }

    PlayerController& Player() { return *Controller().player->GetComponent<PlayerController>(); }
    engine::Transform& Body() { return Player().transform(); }
    engine::CharacterMover& Mover() { return *Player().characterController; }

    // Puts the character at `feet` at rest.
    void Teleport(engine::Vector3 feet) {
        Mover().SetEnabled(false);
        Body().SetPosition(feet);
        Mover().SetEnabled(true);
        Player().velocity = engine::Vector3::zero();
    }

    void Press(const char* control) { engine::InputDevices::Press(control); }
    void Release(const char* control) { engine::InputDevices::Release(control); }
};

} // namespace room
