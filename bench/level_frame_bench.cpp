// BM_GameLevelFrame: CPU time of one headless frame of the real game in a
// busy level (busy_level.hpp: the game's scenes with their UI, HUD,
// services and simulated ad network), with and without the built-in bot
// playing, averaged over frames 601 to 6,600.
//
// BM_BusyBossLevelFrame: gameplay alone, without any UI. One simulated
// frame of a busy boss level: the authored room, seven
// diamonds, the level's MaxTrap traps with their shots, bombs, saws and
// drops, and the boss, all from the game's own templates and tables. Reports
// the frame's time and "allocs_per_frame": heap allocations per frame once
// warm (the goal is 0). The counters "traps", "projectiles" and "diamonds"
// show how busy the measured frames were, on average, and
// "alloc_free_frames" the share of frames that allocated nothing: what
// allocates is the spawner's cycles and a trap's new life (their timed
// routines), not the frame itself.
#include "alloc_counter.hpp"
#include "busy_level.hpp"

#include "content/hazard_templates.hpp"
#include "content/room_builder.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/content_tables.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/projectile.hpp"
#include "gameplay/trap.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/transform.hpp"
#include "engine/wall_clock.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// The busiest boss level of the tables: the last chapter's.
constexpr int CHAPTER = 6;
// Long enough for every pool to have grown to what the level needs.
constexpr float WARM_UP_SECONDS = 120.0f;
// The spawner refills a free place this soon, so the level keeps its
// MaxTrap traps standing (the table's interval leaves it half empty).
constexpr float TRAP_INTERVAL = 0.5f;

struct Busy {
    int traps = 0;
    int projectiles = 0;
    int diamonds = 0;
    bool boss = false;
};

Busy Census() {
    std::vector<Trap*> traps;
    std::vector<Projectile*> projectiles;
    std::vector<Diamond*> diamonds;
    engine::FindObjectsOfType(traps);
    engine::FindObjectsOfType(projectiles);
    engine::FindObjectsOfType(diamonds);
    return {static_cast<int>(traps.size()), static_cast<int>(projectiles.size()), static_cast<int>(diamonds.size()),
            static_cast<bool>(MapController::Instance().currentBoss)};
}

// The game scene with the player out of every hazard's reach, so the level
// never ends, and the boss level running.
void BuildBusyLevel() {
    engine::Engine::Instance().Reset();
    engine::StoredSettings::Reset();
    engine::WallClock::UseSimulated(true);
    engine::Random::InitState(3);
    engine::Log::SetMinimumLevel(engine::LogLevel::Exception);

    // The authored tables, whatever folder an earlier run in this process
    // pointed the engine at (the game runs use a temporary copy, gone once
    // they end).
    engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    auto tables = std::make_shared<ContentTables>();
    tables->Load(engine::Resources::DataDirectory());
    for (auto* set : {&tables->levelData.levels, &tables->levelData.easyLevels}) {
        for (LevelUnitData& row : (*set)[CHAPTER]) {
            // Diamonds that wait to be collected, so seven stand at once,
            // and a countdown that never runs out during the measurement.
            row.PointDuration = 1.0e6f;
            row.LimitTime = 1000000;
            row.TrapInterval = TRAP_INTERVAL;
        }
    }

    RoomBuilder::RegisterTemplates();
    HazardTemplates::Register();
    RoomBuilder::Room room = RoomBuilder::Build();

    engine::SceneObject* managerObject = engine::SceneObject::Create("GameManager");
    managerObject->SetActive(false);
    GameManager& manager = managerObject->AddComponent<GameManager>();
    manager.levelData = std::shared_ptr<LevelData>(tables, &tables->levelData);
    manager.trapData = std::shared_ptr<TrapData>(tables, &tables->trapData);
    manager.bossData = std::shared_ptr<BossData>(tables, &tables->bossData);
    manager.gameConfig = std::shared_ptr<GameConfig>(tables, &tables->gameConfig);
    manager.spriteCollection = std::shared_ptr<SpriteCollection>(tables, &tables->spriteCollection);
    manager.objectPool = room.objectPool;
    engine::SceneObject* controllerObject = engine::SceneObject::Create("GameController");
    controllerObject->SetActive(false);
    GameController& controller = controllerObject->AddComponent<GameController>();
    controller.respawnPoint = room.respawnPoint.Get();
    managerObject->SetActive(true);
    controllerObject->SetActive(true);

    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->tag = "Player";
    player->AddComponent<engine::CapsuleCollider>(engine::Vector3(0.0f, 0.6f, 0.0f), 0.4f, 1.2f);
    player->transform().SetPosition({0.0f, 40.0f, 0.0f});
    controller.player = player;
    engine::Engine::Instance().Tick(FRAME);

    PlayerProfile& profile = *manager.playerProfile;
    profile.currentChapter = CHAPTER;
    profile.currentLevel = static_cast<int>(manager.levelData->CurrentLevels().at(CHAPTER).size()) - 1;
    controller.NextLevel();
    for (int i = 0; i < static_cast<int>(WARM_UP_SECONDS * 60.0f); ++i) {
        engine::Engine::Instance().Tick(FRAME);
    }
}

void BM_BusyBossLevelFrame(benchmark::State& state) {
    BuildBusyLevel();
    const Busy start = Census();
    if (start.diamonds < 7 || !start.boss) {
        state.SkipWithError("the level did not fill up");
        return;
    }
    double traps = 0.0;
    double projectiles = 0.0;
    double diamonds = 0.0;
    size_t allocations = 0;
    double quiet = 0.0;
    for (auto _ : state) {
        const size_t before = benchutil::AllocCount();
        engine::Engine::Instance().Tick(FRAME);
        const size_t made = benchutil::AllocCount() - before;
        allocations += made;
        quiet += made == 0 ? 1.0 : 0.0;
        state.PauseTiming();
        const Busy now = Census();
        traps += now.traps;
        projectiles += now.projectiles;
        diamonds += now.diamonds;
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["alloc_free_frames"] = benchmark::Counter(quiet, benchmark::Counter::kAvgIterations);
    state.counters["traps"] = benchmark::Counter(traps, benchmark::Counter::kAvgIterations);
    state.counters["projectiles"] = benchmark::Counter(projectiles, benchmark::Counter::kAvgIterations);
    state.counters["diamonds"] = benchmark::Counter(diamonds, benchmark::Counter::kAvgIterations);
    engine::Engine::Instance().Reset();
}
void BM_GameLevelFrame(benchmark::State& state) {
    constexpr int64_t FIRST = 600;
    constexpr int64_t LAST = 6600;
    double start = 0.0;
    double end = 0.0;
    bool ran = false;
    const std::function<void(int64_t)> onFrame = [&](int64_t frame) {
        if (frame == FIRST) {
            start = benchutil::ThreadCpuSeconds();
        } else if (frame == LAST) {
            end = benchutil::ThreadCpuSeconds();
        }
    };
    for (auto _ : state) {
        ran = benchutil::RunBusyLevel(LAST + 1, state.range(0) != 0, onFrame);
    }
    if (!ran) {
        state.SkipWithError("the game did not run its frames");
        return;
    }
    state.counters["frame_cpu_us"] = (end - start) * 1.0e6 / static_cast<double>(LAST - FIRST);
}
BENCHMARK(BM_GameLevelFrame)->ArgName("bot")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BusyBossLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

} // namespace

BENCHMARK_MAIN();
