/*
 * Loads the game's two scenes through the scene manager and checks that the gameplay scene comes
 * up with its managers, its authored tables and no leftovers after a reload. Registration in SetUp
 * has to come before any load. The managers and the event bus are reached through global
 * instances, so each test ends with an engine reset.
 */
#include "content/scenes.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/player_profile.hpp"

#include "core/event_manager.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

namespace {

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true, .logLevel = engine::LogLevel::Info, .shippedData = true});
        Scenes::Register();
    }
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(1.0f / 60.0f);
        }
    }
};

TEST_F(ScenesTest, BothScenesAreRegisteredUnderTheirIndices) {
    EXPECT_TRUE(engine::SceneManager::IsRegistered("SplashScene"));
    EXPECT_TRUE(engine::SceneManager::IsRegistered("Gameplay"));
    // The numeric index is a second way to name a scene: 0 is the splash screen and 1 the game,
    // whatever order they are loaded in.
    const engine::Scene* splash = engine::SceneManager::LoadScene(0);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->name(), "SplashScene");
    const engine::Scene* game = engine::SceneManager::LoadScene(1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->name(), "Gameplay");
}

TEST_F(ScenesTest, GameSceneHoldsTheManagersOnTheAuthoredTables) {
    engine::Scene* game = engine::SceneManager::LoadScene("Gameplay");
    ASSERT_NE(game, nullptr);
    // Has to be asked before Instance() is called, since that call could create the manager and
    // hide that the scene lacks one.
    ASSERT_TRUE(GameManager::HasInstance()) << "placed in the scene, not created on demand";
    GameManager& manager = GameManager::Instance();
    // Belonging to the loaded scene shows that the instance came from it and not from elsewhere.
    EXPECT_EQ(manager.gameObject().scene(), game);
    EXPECT_EQ(GameController::Instance().gameObject().scene(), game);
    ASSERT_TRUE(GameController::Instance().respawnPoint);
    EXPECT_EQ(GameController::Instance().respawnPoint->gameObject().tag, "Respawn");
    ASSERT_FALSE(manager.levelData->levels.empty()) << "read from the data folder";

    Frames(1);
    GameController::Instance().NextLevel();
    // Chapter 1, counting its levels from zero, so this is the very first level, the one NextLevel
    // starts with fresh settings.
    const LevelUnitData* first = manager.levelData->GetLevel(1, 0);
    ASSERT_NE(first, nullptr);
    // The values are compared with the table entry and not with fixed numbers, so retuning the
    // level data does not break the test.
    EXPECT_EQ(GameController::Instance().winScore, first->PointRequire);
    EXPECT_EQ(GameController::Instance().levelTime, first->LimitTime);
}

TEST_F(ScenesTest, ReloadedGameSceneLeavesNothingBehindOnTheBus) {
    engine::SceneManager::LoadScene("Gameplay");
    Frames(1);
    // Taken after the first load and one frame, as the scene's own handlers make the normal count
    // more than a fixed number could express.
    const std::size_t handlers = Zelmar::Core::EventManager::Instance().DelegateLookupCount();
    engine::SceneManager::LoadScene("Gameplay");
    Frames(1);
    // If handlers of the first scene stayed subscribed, the second load would add to them and the
    // count would grow.
    EXPECT_EQ(Zelmar::Core::EventManager::Instance().DelegateLookupCount(), handlers);
    GameController::Instance().NextLevel();
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    // Read straight after Raise with no frame in between, so the event has to reach the new
    // controller during the call. It shows that the reload did not drop the handlers still needed.
    EXPECT_TRUE(GameController::Instance().isEndGame);
}

} // namespace
