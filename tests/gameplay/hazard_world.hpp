#pragma once

// The game scene in miniature for the trap, boss and booster tests: the
// authored room, the hazard and room templates as the game builds them,
// GameManager and GameController on small hand-made tables, a stand-in
// player (a tagged capsule that stays where it is put) and a journal of the
// bus. The engine runs headless, frame by frame, with a seeded random and
// the simulated wall clock.
#include "content/hazard_templates.hpp"
#include "content/room_builder.hpp"

#include "gameplay/boss_data.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_config.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/trap.hpp"
#include "gameplay/trap_data.hpp"
#include "gameplay/trap_destroy_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "services/tracking/tracking_manager.hpp"

#include "core/event_manager.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/random.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hazardtest {

constexpr float FRAME = 1.0f / 60.0f;
// Trap spots face the room's centre this way (data/room.json).
constexpr float SPOT_YAW = -90.0f;
// Out of every hazard's way: above the room, where nothing flies.
constexpr engine::Vector3 PLAYER_AWAY{0.0f, 40.0f, 0.0f};

// A quiet level (no traps, one diamond that stays put for a long time) and
// the knobs a test turns.
inline LevelUnitData Level(int chapter, LevelType type = LevelType::Normal_Level, int bossHp = 0,
                           BossType boss = BossType::None) {
    LevelUnitData row;
    row.Chapter = chapter;
    row.LevelType = type;
    row.Boss = boss;
    row.BossHp = bossHp;
    row.PointRequire = 99;
    row.PointInterval = 1000.0f;
    row.PointDuration = 1000.0f;
    row.TrapInterval = 1000.0f;
    row.MaxTrap = 0;
    row.LimitTime = 1000;
    return row;
}

inline std::shared_ptr<TrapData> Traps() {
    auto data = std::make_shared<TrapData>();
    data->rawData.trapRaws = {
        {TrapType::Gorlo, 10, 3, 1, 10.0f},   {TrapType::Gorlina, 8, 2, 1, 9.0f},
        {TrapType::Krompa, 7, 2, 1, 9.0f},    {TrapType::SkreeBird, 6, 2, 1, 6.0f},
        {TrapType::Zindle, 5, 2, 1, 8.0f},
    };
    return data;
}

struct BusRecord {
    std::string type;
    int64_t frame = 0;
    TrapType trapType = TrapType::None;
    engine::Vector3 position;
    int bossHp = 0;
};

class HazardWorld : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true,
                                  .simulatedClock = true,
                                  .clockAt = engine::DateTime{1000.0},
                                  .seed = 11,
                                  .logLevel = engine::LogLevel::Info,
                                  .logSink = log});
        Zelmar::Tracking::TrackingManager::trackers.clear();
        bus.clear();
        log->lines.clear();
        Listen();
    }

    void TearDown() override {
        // The hazards' content and code must fit together without a single
        // complaint (the rest of the game scene is not ours to judge here).
        if (expectCleanLog) {
            for (const auto& line : log->lines) {
                if (line.level >= engine::LogLevel::Warning && IsAboutHazards(line.text)) {
                    ADD_FAILURE() << line.text;
                }
            }
        }
        log->lines.clear();
        Zelmar::Core::EventManager& events = Zelmar::Core::EventManager::Instance();
        events.RemoveListener(Zelmar::Core::EventDelegate<EndGameEvent>(this, nullptr));
        events.RemoveListener(Zelmar::Core::EventDelegate<WinGameEvent>(this, nullptr));
        events.RemoveListener(Zelmar::Core::EventDelegate<ReviveEvent>(this, nullptr));
        events.RemoveListener(Zelmar::Core::EventDelegate<TrapDestroyEvent>(this, nullptr));
        engine::Engine::Instance().Reset();
        engine::Log::RemoveSink(log);
        engine::StoredSettings::Reset();
    }

    // Builds the room and the two managers as the game scene does, runs the
    // first frame (their start steps) and puts the stand-in player at `at`.
    void BuildScene(engine::Vector3 at = PLAYER_AWAY) {
        RoomBuilder::RegisterTemplates();
        HazardTemplates::Register();
        room = RoomBuilder::Build();

        engine::SceneObject* managerObject = engine::SceneObject::Create("GameManager");
        managerObject->SetActive(false);
        GameManager& manager = managerObject->AddComponent<GameManager>();
        manager.levelData = levels;
        manager.trapData = trapData;
        manager.bossData = std::make_shared<BossData>();
        manager.gameConfig = std::make_shared<GameConfig>();
        manager.objectPool = room.objectPool;

        engine::SceneObject* controllerObject = engine::SceneObject::Create("GameController");
        controllerObject->SetActive(false);
        GameController& controller = controllerObject->AddComponent<GameController>();
        controller.respawnPoint = room.respawnPoint.Get();

        managerObject->SetActive(true);
        controllerObject->SetActive(true);

        playerObject = engine::SceneObject::Create("Player");
        playerObject->tag = "Player";
        playerObject->AddComponent<engine::CapsuleCollider>(engine::Vector3(0.0f, 0.6f, 0.0f), 0.4f, 1.2f);
        playerObject->transform().SetPosition(at);
        controller.player = playerObject;
        Frames(1);
    }

    GameManager& Manager() { return GameManager::Instance(); }
    GameController& Controller() { return GameController::Instance(); }
    MapController& Spawner() { return MapController::Instance(); }
    PlayerProfile& Profile() { return *GameManager::Instance().playerProfile; }
    const ObjectPool& Pool() { return ObjectPool::Current(); }

    // Puts the profile at chapter-level and loads that level.
    void Play(int chapter, int level) {
        Profile().currentChapter = chapter;
        Profile().currentLevel = level;
        Controller().NextLevel();
    }

    // Hearts for a test that plays no level.
    void GiveHearts(int hearts = GameController::START_HP) {
        Controller().playerHp = hearts;
        Controller().isEndGame = false;
    }

    // A trap of `kind` taken from the pool, placed at a spot facing the
    // room's centre and started as the spawner starts it.
    template <class T>
    T* Place(TrapType kind, engine::Vector3 spot, float life) {
        Trap* trap = Pool().SpawnTrap(kind);
        if (trap == nullptr) {
            ADD_FAILURE() << "no trap of kind " << static_cast<int>(kind);
            return nullptr;
        }
        trap->transform().SetPositionAndRotation(spot, engine::Quaternion::Euler(0.0f, SPOT_YAW, 0.0f));
        trap->SetInfo(kind, life, spot.x < 0.0f);
        T* typed = dynamic_cast<T*>(trap);
        EXPECT_NE(typed, nullptr);
        return typed;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(FRAME);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Runs frames until `done` holds (checked after each frame); false when
    // it did not within `maxSeconds`.
    template <class Predicate>
    bool RunUntil(Predicate done, float maxSeconds) {
        const int limit = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // The active copies of a behaviour in the scene.
    template <class T>
    std::vector<T*> Active() {
        std::vector<T*> found;
        engine::FindObjectsOfType(found);
        return found;
    }

    // Active copies, anywhere in the scene, of the named template.
    int ActiveCopies(std::string_view templateName) {
        std::vector<engine::SceneObject*> roots;
        engine::detail::CollectRoots(roots);
        int n = 0;
        for (engine::SceneObject* root : roots) {
            n += CountCopies(*root, templateName);
        }
        return n;
    }

    int Count(const std::string& type) const {
        int n = 0;
        for (const BusRecord& r : bus) {
            n += r.type == type ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    std::vector<BusRecord> bus;
    std::shared_ptr<LevelData> levels = [] {
        auto data = std::make_shared<LevelData>();
        data->levels[1] = {Level(1), Level(1), Level(1, LevelType::Boss_Level, 10, BossType::Boss_Gorlo)};
        data->levels[2] = {Level(2), Level(2, LevelType::Boss_Level, 10, BossType::Boss_SkreeBird)};
        data->levels[3] = {Level(3), Level(3, LevelType::Boss_Level, 10, BossType::Boss_Gorlina)};
        return data;
    }();
    std::shared_ptr<TrapData> trapData = Traps();
    RoomBuilder::Room room;
    engine::SceneObject* playerObject = nullptr;
    // A test that provokes warnings or errors clears this.
    bool expectCleanLog = true;

private:
    static bool IsAboutHazards(std::string_view text) {
        for (std::string_view fragment : {"traps.json", "bosses.json", "hazard_materials", "ObjectPool", "Trap",
                                          "Projectile", "Boss", "Gorl", "Krompa", "Bird", "Zindle", "Bomb", "Saw"}) {
            if (text.find(fragment) != std::string_view::npos) {
                return true;
            }
        }
        return false;
    }

    static int CountCopies(const engine::SceneObject& object, std::string_view templateName) {
        if (!object.activeInHierarchy()) {
            return 0;
        }
        const engine::Template* source = object.sourceTemplate();
        int n = source != nullptr && source->name == templateName ? 1 : 0;
        const engine::Transform& t = object.transform();
        for (int i = 0; i < t.childCount(); ++i) {
            n += CountCopies(t.GetChild(i)->gameObject(), templateName);
        }
        return n;
    }

    void Listen() {
        Zelmar::Core::EventManager& events = Zelmar::Core::EventManager::Instance();
        events.AddListener(Zelmar::Core::EventDelegate<EndGameEvent>(this, [this](const EndGameEvent&) {
            bus.push_back({"EndGameEvent", engine::Time::frameCount});
        }));
        events.AddListener(Zelmar::Core::EventDelegate<WinGameEvent>(this, [this](const WinGameEvent&) {
            bus.push_back({"WinGameEvent", engine::Time::frameCount});
        }));
        events.AddListener(Zelmar::Core::EventDelegate<ReviveEvent>(this, [this](const ReviveEvent& r) {
            bus.push_back({"ReviveEvent", engine::Time::frameCount, TrapType::None, {}, r.bossHp});
        }));
        events.AddListener(Zelmar::Core::EventDelegate<TrapDestroyEvent>(this, [this](const TrapDestroyEvent& r) {
            bus.push_back({"TrapDestroyEvent", engine::Time::frameCount, r.trapType, r.trapPos});
        }));
    }
};

} // namespace hazardtest
