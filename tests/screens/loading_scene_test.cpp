/*
 * Runs the splash screen's loading control against two tiny scenes and a remote config whose fetch
 * is either switched off or held back by the test. The control waits for the fetch to finish, then
 * for its minimum time, then loads the game scene and lets the splash go. The remote config has to
 * be awake before the splash loads. Time moves only through Tick, so the tests can compare moments
 * on the game clock to within a few frames. A counter in the game scene shows whether it was
 * loaded more than once.
 */
#include "screens/control_loading_splat_scene.hpp"

#include "content/scenes.hpp"

#include "services/remote_config/backend/i_remote_config_service.hpp"
#include "services/remote_config/remote_config_data.hpp"
#include "services/remote_config/remote_config_data_reader.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_source.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zelmar::RemoteConfig;

// Counts how often the game scene is built.
class GameSceneProbe final : public engine::Behaviour {
public:
    // Static, so it survives an engine reset and keeps counting across scenes; SetUp sets it back
    // to zero.
    inline static int awakened = 0;

protected:
    void Awake() override { ++awakened; }
};

// A back-end whose fetch answers only when the test lets it.
class HeldFetchService final : public IRemoteConfigService {
public:
    // Shared between the test and the service. The test keeps its own handle, so it can reach the
    // callback after the service has been handed over to the remote config.
    struct Hold {
        std::function<void(FetchTaskStatus)> answer;
    };
    explicit HeldFetchService(std::shared_ptr<Hold> hold) : hold_(std::move(hold)) {}

    // Answers are posted to the main thread and not given inside the call, so the caller has
    // returned before it hears back, as with a real back-end.
    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        engine::MainThread::Post([done] { done(DependencyStatus::Available); });
    }
    void SetDefaults(Defaults /*defaults*/, std::function<void()> done) override { engine::MainThread::Post(done); }
    // Keeps the callback without calling it, which leaves the fetch pending. An empty `answer`
    // means that no fetch has been asked for yet.
    void Fetch(double /*cacheExpirationSeconds*/, std::function<void(FetchTaskStatus)> done) override {
        hold_->answer = std::move(done);
    }
    ConfigInfo Info() const override {
        ConfigInfo info;
        info.lastFetchStatus = LastFetchStatus::Success;
        return info;
    }
    void Activate(std::function<void(bool)> done) override {
        engine::MainThread::Post([done] { done(true); });
    }
    ConfigValue GetValue(std::string_view /*key*/) const override { return {}; }

private:
    std::shared_ptr<Hold> hold_;
};

class LoadingSceneTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    // The reset comes first so that the sink, the log level and the scenes belong to the fresh
    // engine. Info is the lowest level kept because the "Remote Finish" lines that the tests count
    // are written there.
    void SetUp() override {
        engine::Engine::Instance().Reset();
        RemoteConfigSource::Reset();
        log = std::make_shared<engine::MemoryLogSink>();
        engine::Log::AddSink(log);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        GameSceneProbe::awakened = 0;
        // The control sits on the scene's root object, which is where Control() looks for it. It
        // gets its slider here, before the first frame moves the bar.
        engine::SceneManager::Register(0, "SplashScene", [](engine::Scene&) {
            engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>("Splash");
            root->AddComponent<engine::CanvasGroup>();
            engine::SceneObject* bar = engine::SceneObject::CreateWith<engine::RectTransform>("Bar", &root->transform());
            auto& slider = bar->AddComponent<engine::Slider>();
            root->AddComponent<ControlLoadingSplatScene>().loadingProgress = &slider;
        });
        // Stands in for the whole game: one object whose waking is counted.
        engine::SceneManager::Register(1, "Gameplay", [](engine::Scene&) {
            engine::SceneObject::Create("Game")->AddComponent<GameSceneProbe>();
        });
    }
    // Resetting the source drops the service factory that a test may have installed. Index 0 and 1
    // were taken over by the small scenes, so the real ones are registered again at the end.
    void TearDown() override {
        engine::Engine::Instance().Reset();
        RemoteConfigSource::Reset();
        engine::Log::RemoveSink(log);
        // Other suites in this program load the real scenes.
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        Scenes::Register();
    }

    static void WakeRemoteConfig(bool fetch) {
        auto table = std::make_shared<RemoteConfigData>();
        std::string error;
        // Braces holding pairs that begin with a string become a JSON object, so this is the same
        // shape as an authored table, with no parameters in it.
        const nlohmann::json authored = {{"isGetRemoteConfig", fetch}, {"RemoteConfigList", nlohmann::json::array()}};
        ASSERT_TRUE(RemoteConfigDataReader::FromJson(authored, *table, error)) << error;
        // The template has to be registered before Instance() is called below, since that call is
        // what brings the manager to life with this table.
        engine::Resources::RegisterTemplate({"RemoteConfigManager", [table](engine::SceneObject& root) {
                                                 root.AddComponent<RemoteConfigManager>().remoteConfigData = table;
                                             }});
        RemoteConfigManager::Instance();
    }

    // Runs frames until `done` holds, at most `seconds` of game time; the
    // game time it held at, or a negative number.
    double TickUntil(const std::function<bool()>& done, float seconds) {
        // Rounded because the division may land just under a whole number; 8 s gives 480 frames.
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            // Checked before the frame runs, so a condition that already holds costs no time. The
            // check after the loop covers the last frame. With a condition that stays false this
            // is a plain wait that returns -1.
            if (done()) {
                return engine::Time::time;
            }
            engine::Engine::Instance().Tick(FRAME);
        }
        return done() ? engine::Time::time : -1.0;
    }
    // Looked up anew on every call because the splash unloads itself during a test. Null means
    // that the scene is gone or has no control on a root object; a pointer from here must not be
    // kept across the unload.
    static ControlLoadingSplatScene* Control() {
        engine::Scene* splash = engine::SceneManager::GetSceneByBuildIndex(0);
        if (splash == nullptr) {
            return nullptr;
        }
        std::vector<engine::SceneObject*> roots;
        splash->GetRootGameObjects(roots);
        for (engine::SceneObject* root : roots) {
            if (auto* control = root->GetComponent<ControlLoadingSplatScene>()) {
                return control;
            }
        }
        return nullptr;
    }
    // Also false once the splash is gone, so it has to be polled frame by frame to catch the start
    // of the load.
    static bool LoadStarted() {
        const ControlLoadingSplatScene* control = Control();
        return control != nullptr && control->loadStarted();
    }
    static bool SplashGone() { return engine::SceneManager::GetSceneByBuildIndex(0) == nullptr; }
    int RemoteFinishLines() const { return log->Count(engine::LogLevel::Info, "Remote Finish"); }

    std::shared_ptr<engine::MemoryLogSink> log;
};

TEST_F(LoadingSceneTest, WithTheFetchSwitchedOffTheGameSceneLoadsFiveSecondsAfterStart) {
    WakeRemoteConfig(false);
    // With fetching switched off the status is final straight away, before a single frame.
    ASSERT_EQ(RemoteConfigManager::Instance().FetchStatus(), RemoteFetchStatus::FetchFinish);
    ASSERT_NE(engine::SceneManager::LoadScene(0), nullptr);
    // The load routine starts with the splash and looks at the fetch on
    // the next frame.
    engine::Engine::Instance().Tick(FRAME);
    engine::Engine::Instance().Tick(FRAME);
    EXPECT_EQ(RemoteFinishLines(), 1) << "the fetch was over before the splash came up";
    EXPECT_FALSE(LoadStarted());

    // The limit of 8 s leaves room beyond the five second wait, so a late start fails on the time
    // check below and not as a load that never began.
    const double started = TickUntil(LoadStarted, 8.0f);
    ASSERT_GT(started, 0.0) << "the game scene load never began";
    // The clock runs from zero here, so the moment itself is the wait. Three frames, 0.05 s, allow
    // for the steps of the routine.
    EXPECT_NEAR(started, ControlLoadingSplatScene::minimumWaitSeconds, 3 * FRAME);

    ASSERT_GT(TickUntil(SplashGone, 3.0f), 0.0) << "the splash unloads itself once the game scene is in";
    engine::Engine::Instance().Tick(FRAME);
    EXPECT_EQ(GameSceneProbe::awakened, 1);
    ASSERT_NE(engine::SceneManager::GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), engine::SceneManager::GetSceneByBuildIndex(1));
}

TEST_F(LoadingSceneTest, AFetchSlowerThanTheBarsCreepLoadsTheGameSceneOnceFiveSecondsAfterIt) {
    auto hold = std::make_shared<HeldFetchService::Hold>();
    // The factory must be in place before the manager wakes, or the manager would not get the held
    // service.
    RemoteConfigSource::SetServiceFactory([hold] { return std::make_unique<HeldFetchService>(hold); });
    WakeRemoteConfig(true);
    ASSERT_NE(engine::SceneManager::LoadScene(0), nullptr);

    // The fetch takes 8 s: past the bar's 6 s creep, whose end starts the
    // second instance of the load routine.
    constexpr float FETCH_SECONDS = 8.0f;
    // The condition never holds, so this runs all 480 frames and the negative result is the
    // expected one.
    ASSERT_LT(TickUntil([] { return false; }, FETCH_SECONDS), 0.0);
    ASSERT_TRUE(hold->answer) << "the fetch was asked for";
    EXPECT_EQ(RemoteFinishLines(), 0);
    EXPECT_FALSE(LoadStarted());
    const ControlLoadingSplatScene* control = Control();
    ASSERT_NE(control, nullptr);
    EXPECT_NEAR(control->loadingProgress->value(), 0.2f, 1e-3f) << "the bar crept to a fifth and waits there";

    // Copied out first, so that the function being run is not the one stored in `hold`, which a
    // new Fetch would overwrite.
    const auto answer = hold->answer;
    answer(FetchTaskStatus::Completed);
    // The answer is not the end: activation is posted to the main thread as well, so the status
    // needs some frames to reach FetchFinish.
    ASSERT_GT(TickUntil([] { return RemoteConfigManager::Instance().FetchStatus() == RemoteFetchStatus::FetchFinish; },
                        1.0f),
              0.0);
    // One more frame lets the waiting routines notice the new status.
    engine::Engine::Instance().Tick(FRAME);
    EXPECT_EQ(RemoteFinishLines(), 2) << "both routines see the end of the fetch in the same frame";
    const double finished = engine::Time::time;

    const double started = TickUntil(LoadStarted, 8.0f);
    ASSERT_GT(started, 0.0);
    // The minimum wait counts from the end of the fetch and not from the splash's start; otherwise
    // the load would begin at once, as 8 s have already gone by.
    EXPECT_NEAR(started - finished, ControlLoadingSplatScene::minimumWaitSeconds, 3 * FRAME);
    // The same moment on the whole clock: 8 + 5 = 13 s. The wider margin of 0.25 s, 15 frames,
    // takes in the frames between the answer and the finished status.
    EXPECT_NEAR(started, FETCH_SECONDS + ControlLoadingSplatScene::minimumWaitSeconds, 0.25);

    ASSERT_GT(TickUntil(SplashGone, 3.0f), 0.0);
    // Another second of frames gives the second routine time to load the scene again, if it were
    // going to, before the count is read.
    TickUntil([] { return false; }, 1.0f);
    EXPECT_EQ(GameSceneProbe::awakened, 1) << "the game scene is loaded exactly once";
}

} // namespace
