/*
 * Plays the real game scene, built from the shipped data, to check that its hazards turn up and
 * load without complaint. The fixture resets the engine with a fixed seed, a simulated clock and a
 * log kept in memory. The test then loads the scene, looks into the object pool, starts the last
 * level of a late chapter and steps fixed frames past the boss's arrival and the first trap. At
 * the end it searches the collected log for warnings about hazard data.
 */
#include "content/scenes.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/trap.hpp"

#include "screens/booter_selected_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string_view>

namespace {

// The hazards as the game itself builds them: the game scene from the data
// folder, a boss level of the last chapter played for a while.
class HazardsInTheGameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true,
                                  .simulatedClock = true,
                                  .seed = 5,
                                  .logLevel = engine::LogLevel::Info,
                                  .logSink = log,
                                  .shippedData = true});
        Scenes::Register();
    }
    // The sink has to be taken off the log here, since the engine would otherwise go on writing
    // this fixture's messages to it in later tests.
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::Log::RemoveSink(log);
        engine::StoredSettings::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(1.0f / 60.0f);
        }
    }

    // Shared with the engine's log from SetUp on, so the test can read what was logged while the
    // scene loaded and ran.
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(HazardsInTheGameSceneTest, TheSpawnerPlacesTheAuthoredTrapsAndBoss) {
    ASSERT_NE(engine::SceneManager::LoadScene("Gameplay"), nullptr);
    Frames(1);
    const ObjectPool& pool = ObjectPool::Current();
    // The enum value doubles as the index into the pool's list. Counting starts at Gorlo, so any
    // lower slots are not checked.
    for (int k = static_cast<int>(TrapType::Gorlo); k < TRAP_TYPE_COUNT; ++k) {
        EXPECT_NE(pool.traps.at(static_cast<size_t>(k)), nullptr) << k;
    }
    for (int b = static_cast<int>(BossType::Boss_SkreeBird); b < BOSS_TYPE_COUNT; ++b) {
        EXPECT_NE(pool.bossList.at(static_cast<size_t>(b)), nullptr) << b;
    }

    PlayerProfile& profile = *GameManager::Instance().playerProfile;
    const int chapter = 6;
    profile.currentChapter = chapter;
    // Levels are indexed from 0, so the last one is the size less one. Both profile fields must be
    // set before NextLevel is called below.
    profile.currentLevel = static_cast<int>(GameManager::Instance().levelData->CurrentLevels().at(chapter).size()) - 1;
    GameController::Instance().NextLevel();
    // The booster panel holds the level still until it is skipped.
    if (BooterSelectedPanel* boosters = UIMainManager::Instance().boosterPanel.Get()) {
        boosters->OnSkipClicked();
    }
    ASSERT_EQ(engine::Time::timeScale, 1.0f);

    // The boss a second after the start; the first trap after its warning.
    Frames(70);
    ASSERT_TRUE(MapController::Instance().currentBoss);
    EXPECT_EQ(MapController::Instance().currentBoss->GetHp(), GameManager::Instance().levelData->GetBossHp(chapter));
    Frames(60);
    std::vector<Trap*> traps;
    engine::FindObjectsOfType(traps);
    EXPECT_EQ(traps.size(), 1u);
    // Another 30 seconds of play gives later hazards the time to log any trouble before the lines
    // are read.
    Frames(60 * 30);

    for (const auto& line : log->lines) {
        // Only lines that name one of the hazard data files or the pool count, so warnings from
        // other parts of the scene do not fail this test.
        const bool aboutHazards = line.text.find("traps.json") != std::string::npos ||
                                  line.text.find("bosses.json") != std::string::npos ||
                                  line.text.find("ObjectPool") != std::string::npos;
        EXPECT_FALSE(line.level >= engine::LogLevel::Warning && aboutHazards) << line.text;
    }
}

} // namespace
