#pragma once

// A game scene in miniature for the game-run tests: GameManager and
// GameController on small hand-made tables, the engine headless with the
// simulated wall clock, and a journal of the bus
// records of a level.
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_config.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/respawn_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "services/tracking/i_tracker.hpp"
#include "services/tracking/tracking_manager.hpp"

#include "core/event_manager.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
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

namespace gamerun {

constexpr float FRAME = 1.0f / 60.0f;

// Normal levels need `points` to win within `seconds`; the last level of
// every chapter is its boss level.
inline LevelUnitData Level(int chapter, int points, int seconds, LevelType type = LevelType::Normal_Level,
                           int bossHp = 0) {
    LevelUnitData row;
    row.Chapter = chapter;
    row.LevelType = type;
    row.Boss = type == LevelType::Boss_Level ? BossType::Boss_Gorlo : BossType::None;
    row.BossHp = bossHp;
    row.PointRequire = points;
    row.LimitTime = seconds;
    return row;
}

// Chapter 1: three levels (5 points / 30 s, 6 / 2 s, boss 100 hp);
// chapter 2: two levels. The easy set differs in the points needed, so a
// test can tell which set a level came from.
inline std::shared_ptr<LevelData> SmallTables() {
    auto data = std::make_shared<LevelData>();
    data->levels[1] = {Level(1, 5, 30), Level(1, 6, 2), Level(1, 1, 60, LevelType::Boss_Level, 100)};
    data->levels[2] = {Level(2, 7, 40), Level(2, 1, 60, LevelType::Boss_Level, 120)};
    data->easyLevels[1] = {Level(1, 2, 30), Level(1, 3, 2), Level(1, 1, 60, LevelType::Boss_Level, 50)};
    data->easyLevels[2] = {Level(2, 4, 40), Level(2, 1, 60, LevelType::Boss_Level, 60)};
    return data;
}

// Keeps every analytics call as "event name=value ..." text.
class RecordingTracker final : public Zelmar::Tracking::ITracker {
public:
    explicit RecordingTracker(std::vector<std::string>* calls) : calls_(calls) {}

protected:
    // One-parameter events carry their value; longer ones only their name.
    void Send(const Zelmar::Tracking::TrackingCall& call) override {
        using Kind = Zelmar::Tracking::TrackingCall::Kind;
        switch (call.kind) {
        case Kind::Screen:
            Note("screen " + std::string(call.name));
            return;
        case Kind::Event:
            if (call.parameters.size() == 1) {
                Note(std::string(call.name) + " " + std::string(call.parameters[0].name) + "=" +
                     Zelmar::Tracking::TrackingValueText(call.parameters[0].value));
            } else {
                Note(std::string(call.name));
            }
            return;
        case Kind::EventList:
            Note(std::string(call.name));
            return;
        case Kind::UserProperty:
            Note("property " + std::string(call.name) + "=" + std::string(call.text));
            return;
        case Kind::CollectData:
        case Kind::LevelStart:
        case Kind::LevelCompleted:
        case Kind::LevelFail:
            return;
        }
    }

private:
    void Note(std::string call) { calls_->push_back(std::move(call)); }
    std::vector<std::string>* calls_;
};

struct BusRecord {
    std::string type;
    int64_t frame = 0;
    int bossHp = 0;
};

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true,
                                  .simulatedClock = true,
                                  .clockAt = engine::DateTime{1000.0},
                                  .seed = 7,
                                  .logLevel = engine::LogLevel::Info,
                                  .logSink = log});
        log->lines.clear();
        bus.clear();
        analytics.clear();
        Zelmar::Tracking::TrackingManager::trackers.clear();
        Zelmar::Tracking::TrackingManager::trackers.push_back(std::make_unique<RecordingTracker>(&analytics));
        Listen();
    }

    void TearDown() override {
        Zelmar::Core::EventManager& events = Zelmar::Core::EventManager::Instance();
        events.RemoveListener(Zelmar::Core::EventDelegate<EndGameEvent>(this, nullptr));
        events.RemoveListener(Zelmar::Core::EventDelegate<WinGameEvent>(this, nullptr));
        events.RemoveListener(Zelmar::Core::EventDelegate<ReviveEvent>(this, nullptr));
        events.RemoveListener(Zelmar::Core::EventDelegate<RespawnEvent>(this, nullptr));
        engine::Engine::Instance().Reset();
        Zelmar::Tracking::TrackingManager::trackers.clear();
        engine::Log::RemoveSink(log);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::StoredSettings::Reset();
    }

    // Places the two managers as the game scene does, with the fixture's
    // tables and settings, then runs the first frame (their start steps).
    void BuildScene() {
        managerObject = engine::SceneObject::Create("GameManager");
        // Inactive while the authored values go in: the managers read them
        // when they wake.
        managerObject->SetActive(false);
        GameManager& manager = managerObject->AddComponent<GameManager>();
        manager.levelData = levels;
        manager.gameConfig = config;

        respawnObject = engine::SceneObject::Create("RespawnPoint");
        respawnObject->transform().SetPosition(RESPAWN);

        controllerObject = engine::SceneObject::Create("GameController");
        controllerObject->SetActive(false);
        GameController& controller = controllerObject->AddComponent<GameController>();
        controller.respawnPoint = &respawnObject->transform();
        controller.playerTemplate = playerTemplate;

        managerObject->SetActive(true);
        controllerObject->SetActive(true);
        Frames(1);
    }

    GameManager& Manager() { return GameManager::Instance(); }
    GameController& Controller() { return GameController::Instance(); }
    PlayerProfile& Profile() { return *GameManager::Instance().playerProfile; }

    // Puts the profile at chapter-level and loads that level.
    void Play(int chapter, int level) {
        Profile().currentChapter = chapter;
        Profile().currentLevel = level;
        Controller().NextLevel();
    }

    // Lets wall-clock time pass beyond the grace period of the last hit.
    void AfterGrace() { engine::WallClock::AdvanceSimulated(GameController::HIT_GRACE_SECONDS + 0.5); }

    // Headless frames: the engine moves the simulated wall clock with them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(FRAME);
        }
    }

    int Count(const std::string& type) const {
        int n = 0;
        for (const BusRecord& r : bus) {
            n += r.type == type ? 1 : 0;
        }
        return n;
    }

    static constexpr engine::Vector3 RESPAWN{2.0f, 3.0f, 0.0f};

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    std::vector<BusRecord> bus;
    std::vector<std::string> analytics;
    std::shared_ptr<LevelData> levels = SmallTables();
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
    const engine::Template* playerTemplate = nullptr;
    engine::SceneObject* managerObject = nullptr;
    engine::SceneObject* respawnObject = nullptr;
    engine::SceneObject* controllerObject = nullptr;

private:
    void Listen() {
        Zelmar::Core::EventManager& events = Zelmar::Core::EventManager::Instance();
        events.AddListener(Zelmar::Core::EventDelegate<EndGameEvent>(this, [this](const EndGameEvent&) {
            bus.push_back({"EndGameEvent", engine::Time::frameCount});
        }));
        events.AddListener(Zelmar::Core::EventDelegate<WinGameEvent>(this, [this](const WinGameEvent&) {
            bus.push_back({"WinGameEvent", engine::Time::frameCount});
        }));
        events.AddListener(Zelmar::Core::EventDelegate<ReviveEvent>(this, [this](const ReviveEvent& r) {
            bus.push_back({"ReviveEvent", engine::Time::frameCount, r.bossHp});
        }));
        events.AddListener(Zelmar::Core::EventDelegate<RespawnEvent>(this, [this](const RespawnEvent&) {
            bus.push_back({"RespawnEvent", engine::Time::frameCount});
        }));
    }
};

} // namespace gamerun
