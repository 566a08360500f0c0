/*
 * Starts a level through the loading scene and ticks the engine until the level runs and that
 * scene is gone, then compares the diamonds alive with the number the map controller counts. For a
 * while both scenes can be loaded, and a diamond created in the loading scene would be destroyed
 * with it while still being counted.
 */
#include "content/direct_level_start.hpp"

#include "content/scenes.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_controller.hpp"
#include "screens/control_loading_splat_scene.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/tracking/tracking_manager.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DirectLevelStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetEngine({.settings = true,
                                  .simulatedClock = true,
                                  .logLevel = engine::LogLevel::Error,
                                  .shippedData = true});
        Scenes::Register();
        // The wait is static and outlives the test, so the old value is kept for TearDown. At zero
        // it takes nothing from the 1200 frames, 20 seconds of game time, that the load is given.
        savedWait_ = ControlLoadingSplatScene::minimumWaitSeconds;
        ControlLoadingSplatScene::minimumWaitSeconds = 0.0f;
    }
    void TearDown() override {
        ControlLoadingSplatScene::minimumWaitSeconds = savedWait_;
        engine::Engine::Instance().Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::StoredSettings::Reset();
    }

private:
    float savedWait_ = 0.0f;
};

TEST_F(DirectLevelStartTest, TheFirstDiamondOfADirectStartSurvivesTheLoadingScene) {
    // The way the program starts a run with --start: the managers kept
    // across scenes, the starter kept too, then the loading scene.
    Zelmar::Tracking::TrackingManager::Instance();
    Zelmar::RemoteConfig::RemoteConfigManager::Instance();
    engine::SceneObject* starter = engine::SceneObject::Create("DirectLevelStart");
    starter->AddComponent<DirectLevelStart>(1, 1);
    engine::DontDestroyOnLoad(starter);
    ASSERT_NE(engine::SceneManager::LoadScene(Scenes::SPLASH_SCENE_INDEX), nullptr);

    // Until the level runs and the loading scene is gone (bounded: the load
    // takes a few frames once the configuration is in).
    int frame = 0;
    for (; frame < 1200; ++frame) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
        // HasInstance comes first so that Instance is not called before the controllers exist.
        const bool running = GameController::HasInstance() && MapController::HasInstance() &&
                             !GameController::Instance().isEndGame && MapController::Instance().numOfDiamond > 0;
        // Stopping while the loading scene is still there would count a diamond that is about to
        // go with it.
        if (running && engine::SceneManager::GetSceneByBuildIndex(Scenes::SPLASH_SCENE_INDEX) == nullptr) {
            break;
        }
    }
    ASSERT_LT(frame, 1200) << "the level never started";
    // One more frame lets destruction begun by the unload finish before the count.
    engine::Engine::Instance().Tick(1.0f / 60.0f);

    std::vector<Diamond*> diamonds;
    engine::FindObjectsOfType<Diamond>(diamonds);
    int alive = 0;
    for (const Diamond* d : diamonds) {
        alive += d->gameObject().activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(d->gameObject().scene()->buildIndex(), Scenes::GAMEPLAY_SCENE_INDEX);
    }
    EXPECT_EQ(MapController::Instance().numOfDiamond, 1);
    // A diamond lost with the loading scene would leave the counter at 1 and alive at 0, which the
    // check above alone would miss.
    EXPECT_EQ(alive, MapController::Instance().numOfDiamond) << "the spawner counts a diamond that is gone";
}

} // namespace
