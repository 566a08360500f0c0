/*
 * Checks the game manager as the hub of a run: set-up loads the profile and picks the level set,
 * its calls put events on the bus, and analytics, the banner, saves and the trace follow from
 * them. Values in config or the stored settings must be in place before BuildScene, because set-up
 * reads them there. Remote values come from a file fetched on a worker thread, finished either
 * before the scene is built or after it, and the two orders give different results. Saves and
 * traces are compared with the files on disk once pending writes are done.
 */
#include "gameplay/game_manager.hpp"

#include "game_run_fixture.hpp"
#include "support/temp_dir.hpp"

#include "gameplay/add_coint_event.hpp"
#include "gameplay/level_reward_data.hpp"
#include "gameplay/trap_destroy_event.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/ads_close_event.hpp"
#include "services/ads/ads_config.hpp"
#include "services/ads/ads_settings.hpp"
#include "services/ads/ads_start_event.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"
#include "services/remote_config/remote_config_data.hpp"
#include "services/remote_config/remote_config_data_reader.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_source.hpp"

#include "engine/main_thread.hpp"
#include "engine/resources.hpp"

#include "core/process_manager.hpp"
#include "engine/application.hpp"
#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gamerun::GameRunTest;
using nlohmann::json;

class GameManagerTest : public GameRunTest {
protected:
    // Loses the level's hearts twice: the revive is offered, declined, and
    // the level is lost.
    void LoseAllHeartsTwice() {
        // Round 0 ends in the offer, which is taken so that the hearts refill; round 1 then finds
        // the revive used and ends in EndGameEvent. The revive respawns the player, so a test that
        // tracks level starts sees one more.
        for (int round = 0; round < 2; ++round) {
            while (Controller().playerHp > 0) {
                AfterGrace();
                Manager().EndGame();
            }
            if (round == 0) {
                Controller().ChooseRevive();
                Controller().PlayerRevive();
            }
        }
    }
};

TEST_F(GameManagerTest, SetUpLoadsTheProfileAndPreparesTheRun) {
    // Stored before BuildScene, since the profile is read from the settings during set-up.
    engine::StoredSettings::SetInt("chapter", 2);
    engine::StoredSettings::SetInt("level", 1);
    engine::StoredSettings::SetInt("coin", 40);
    BuildScene();
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    ASSERT_NE(Manager().processManager, nullptr);
    ASSERT_NE(Manager().playerProfile, nullptr);
    EXPECT_EQ(Profile().coin, 40);
    EXPECT_EQ(Manager().LevelTag(), "2-1");
}

TEST_F(GameManagerTest, LevelTagJoinsChapterAndLevelIndex) {
    BuildScene();
    Profile().currentChapter = 2;
    Profile().currentLevel = 7;
    EXPECT_EQ(Manager().LevelTag(), "2-7");
    // The parts are joined as plain numbers without padding, and an index of 0 is written out too.
    Profile().currentChapter = 12;
    Profile().currentLevel = 0;
    EXPECT_EQ(Manager().LevelTag(), "12-0");
}

TEST_F(GameManagerTest, ManagerMissingFromTheSceneRunsOnEmptyTables) {
    // BuildScene is left out, so this first lookup creates the manager. Its tables have no levels:
    // even the starting position 1-0 is refused with an error and no RespawnEvent.
    GameManager& manager = GameManager::Instance();
    ASSERT_NE(manager.playerProfile, nullptr) << "set-up ran inside the lookup";
    ASSERT_NE(manager.levelData, nullptr);
    ASSERT_NE(manager.gameConfig, nullptr);
    EXPECT_EQ(manager.LevelTag(), "1-0");
    GameController::Instance().NextLevel();
    EXPECT_EQ(Count("RespawnEvent"), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no level 1-0"), 1);
}

// The setting and the points needed to win 1-0 and 2-0 under it: 2 and 4 in the easy set, 5 and 7
// in the other.
struct GameManagerLevelSetTestCase {
    int levelData;
    int pointsOfFirstLevel;
    int pointsOfSecondChapter;
};

class GameManagerLevelSetTest : public GameManagerTest,
                                public ::testing::WithParamInterface<GameManagerLevelSetTestCase> {};

TEST_P(GameManagerLevelSetTest, LevelDataOfOneSelectsTheEasySetForTheWholeRun) {
    const GameManagerLevelSetTestCase& c = GetParam();
    SCOPED_TRACE(c.levelData);
    config->levelData = c.levelData;
    BuildScene();
    Play(1, 0);
    EXPECT_EQ(Controller().winScore, c.pointsOfFirstLevel);
    // A level of another chapter shows that the choice holds beyond the first load.
    Play(2, 0);
    EXPECT_EQ(Controller().winScore, c.pointsOfSecondChapter);
    EXPECT_EQ(Manager().levelData->IsEasyInUse(), c.levelData == 1);
}

// The case of 2 shows that only exactly 1 selects the easy set; other values do not count as
// switched on.
INSTANTIATE_TEST_SUITE_P(Cases, GameManagerLevelSetTest,
                         ::testing::Values(GameManagerLevelSetTestCase{1, 2, 4},
                                           GameManagerLevelSetTestCase{0, 5, 7},
                                           GameManagerLevelSetTestCase{2, 5, 7}));

TEST_F(GameManagerTest, StartRestrictsTheLogToErrors) {
    BuildScene();
    EXPECT_EQ(engine::Log::MinimumLevel(), engine::LogLevel::Error);
    // Cleared so that only the three calls below count. Two fall under the minimum level and one
    // is kept.
    log->lines.clear();
    engine::Log::Info("dropped");
    engine::Log::Warning("dropped");
    engine::Log::Error("kept");
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST_F(GameManagerTest, StartNeverWidensANarrowerLog) {
    // Exception is narrower than Error. Set-up may raise the minimum level but not lower it;
    // setting Error without a comparison would let error lines through again.
    engine::Log::SetMinimumLevel(engine::LogLevel::Exception);
    BuildScene();
    EXPECT_EQ(engine::Log::MinimumLevel(), engine::LogLevel::Exception);
}

TEST_F(GameManagerTest, TimeUpRaisesTheEndOfTheLevel) {
    BuildScene();
    Play(1, 0);
    // The hearts are still full: running out of time raises the loss directly, without a hit.
    Manager().EndTimePlay();
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_TRUE(Controller().isEndGame);
}

TEST_F(GameManagerTest, ShieldAbsorbsAHitBeforeAnyHeartIsAsked) {
    BuildScene();
    Play(1, 0);
    Controller().UseShieldBooster();
    // Five hits past the grace would be more than enough to lose three hearts. No frame runs, so
    // the half-second window of the breaking shield does not close and each hit meets it.
    for (int i = 0; i < 5; ++i) {
        AfterGrace();
        Manager().EndGame();
    }
    EXPECT_EQ(Controller().playerHp, 3);
    EXPECT_TRUE(bus.size() == 1 && bus[0].type == "RespawnEvent") << "absorbed hits raise nothing";
}

TEST_F(GameManagerTest, WinningTheLastLevelOfChapterOneTagsTheNextChapter) {
    BuildScene();
    std::string tagAtWin;
    // The profile moves on before the event is raised, so a listener that tags a win sees the
    // level to be played next, not the one just won.
    Zelmar::Core::EventManager::Instance().AddListener(Zelmar::Core::EventDelegate<WinGameEvent>(
        &tagAtWin, [&](const WinGameEvent&) { tagAtWin = Manager().LevelTag(); }));
    Play(1, 2);
    Controller().AddScore(); // the boss level of the small tables needs one point
    Zelmar::Core::EventManager::Instance().RemoveListener(
        Zelmar::Core::EventDelegate<WinGameEvent>(&tagAtWin, nullptr));
    EXPECT_EQ(tagAtWin, "2-0");
    EXPECT_EQ(Manager().LevelTag(), "2-0");
}

TEST_F(GameManagerTest, EveryRaiseRefillsTheReusedRecord) {
    BuildScene();
    std::vector<std::pair<TrapType, float>> seen;
    // The listener copies both values during the event, so each entry shows what that raise
    // carried. A field left over from the first raise would show in the second.
    Zelmar::Core::EventManager::Instance().AddListener(Zelmar::Core::EventDelegate<TrapDestroyEvent>(
        &seen, [&](const TrapDestroyEvent& e) { seen.emplace_back(e.trapType, e.trapPos.x); }));
    Manager().TrapDestroy(TrapType::Gorlo, {1.0f, 0.0f, 0.0f});
    Manager().TrapDestroy(TrapType::Zindle, {-3.0f, 0.0f, 0.0f});
    Zelmar::Core::EventManager::Instance().RemoveListener(
        Zelmar::Core::EventDelegate<TrapDestroyEvent>(&seen, nullptr));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(TrapType::Gorlo, 1.0f));
    EXPECT_EQ(seen[1], std::make_pair(TrapType::Zindle, -3.0f));

    Manager().Revive(40);
    // A zero after the 40 shows that the field is written even when the new value is zero.
    Manager().Revive(0);
    ASSERT_EQ(Count("ReviveEvent"), 2);
    EXPECT_EQ(bus[bus.size() - 2].bossHp, 40);
    EXPECT_EQ(bus.back().bossHp, 0);
}

TEST_F(GameManagerTest, StartTellsAnalyticsThisIsNoDeveloper) {
    BuildScene();
    // Set-up leaves this one line, which is why the tests that compare whole lists clear analytics
    // after BuildScene.
    EXPECT_EQ(analytics, (std::vector<std::string>{"property is_developer=false"}));
}

TEST_F(GameManagerTest, LevelStartWinAndLossCarryTheLevelTag) {
    BuildScene();
    analytics.clear();
    Play(1, 2);
    Controller().CompleteLevel(); // the last level of chapter 1
    Play(2, 0);
    Manager().EndTimePlay();
    Play(2, 0);
    LoseAllHeartsTwice();
    // The win of 1-2 carries 2-0 because the profile has already moved on. The two starts in a row
    // near the end come from Play and from the revive inside LoseAllHeartsTwice.
    EXPECT_EQ(analytics,
              (std::vector<std::string>{"start_level level=1-2", "win level=2-0", "start_level level=2-0",
                                        "lose level=2-0", "start_level level=2-0", "start_level level=2-0",
                                        "lose level=2-0"}));
}

TEST_F(GameManagerTest, AdvertisementsStartingAndClosingAreTracked) {
    BuildScene();
    analytics.clear();
    using Zelmar::Ads::AdsType;
    for (const AdsType type :
         {AdsType::Interstitial, AdsType::Rewarded, AdsType::AppOpen, AdsType::Banner, AdsType::MRec}) {
        Zelmar::Ads::AdsStartEvent started;
        started.adsType = type;
        Zelmar::Core::EventManager::Instance().Raise(started);
        Zelmar::Ads::AdsCloseEvent closed;
        closed.adsType = type;
        Zelmar::Core::EventManager::Instance().Raise(closed);
    }
    // Five kinds were raised but three leave lines: banners and MRec advertisements are not
    // tracked, neither when they start nor when they close.
    EXPECT_EQ(analytics,
              (std::vector<std::string>{"show_inter_ad", "close_inter_ad", "show_reward_ad",
                                        "close_reward_ad", "show_open_app_ad", "close_open_app_ad"}));
}

TEST_F(GameManagerTest, AClaimedLevelRewardIsTrackedAndASkippedOneIsNot) {
    BuildScene();
    analytics.clear();
    LevelRewardData& rewards = *Manager().levelRewardData;
    rewards.progressRewards = {{1, "GreenNinja", 3, false}, {2, "BlueDog", 4, true}, {3, "OrangeCat", 5, false}};
    // GetReward works through the list in order and moves on whether the reward is claimed or not.
    // The calls true, false, true therefore claim the first and the third, and only a claim is
    // tracked.
    rewards.GetReward(true);  // the first reward
    rewards.GetReward(false); // the second, skipped
    rewards.GetReward(true);  // the third
    EXPECT_EQ(analytics, (std::vector<std::string>{"get_level_reward reward_item=1",
                                                   "get_level_reward reward_item=3"}));
}

TEST_F(GameManagerTest, AdvertisingSettingsFollowTheGameConfig) {
    config->shouldShowAppOpenAds = false;
    config->interAdsIntervalTime = 45;
    config->rewardReplaceInterCount = 4;
    BuildScene();
    // The three values set above have to come through unchanged; the remaining checks pin what the
    // manager or the defaults supply.
    const Zelmar::Ads::AdsConfig ads = Manager().BuildAdsConfig();
    EXPECT_TRUE(ads.shouldShowBanner);
    EXPECT_EQ(ads.bannerPos, Zelmar::Ads::BannerPos::Bottom);
    EXPECT_TRUE(ads.shouldShowInter);
    EXPECT_FALSE(ads.shouldShowAppOpen);
    EXPECT_FLOAT_EQ(ads.interAdsIntervalTime, 45.0f);
    EXPECT_FLOAT_EQ(ads.interAfterRewardTime, 30.0f);
    EXPECT_TRUE(ads.isShowInterWhenNoReward);
    EXPECT_EQ(ads.rewardReplaceInterCount, 4);
    EXPECT_FLOAT_EQ(ads.appOpenAdsInterval, 60.0f);
    EXPECT_FALSE(ads.isTestAds) << "the rest keep their defaults";
    EXPECT_FLOAT_EQ(ads.checkLoadAdsInterval, 0.0f);
}

// The game scene after a remote configuration read from a file, in the
// server's format, as the loading scene leaves it.
class GameManagerRemoteTest : public GameManagerTest {
protected:
    void TearDown() override {
        // The source is global. Left set, it would make a later test fetch from this test's
        // folder.
        Zelmar::RemoteConfig::RemoteConfigSource::Reset();
        GameManagerTest::TearDown();
    }

    // A remote-configuration manager with the game's table, fetching `server`.
    void StartRemote(const std::string& server, bool isGetRemoteConfig = true) {
        // The answer and the path to it must be in place before the manager object is activated
        // below, because activation starts the fetch.
        testsupport::WriteFileText(dir / "server.json", server);
        Zelmar::RemoteConfig::RemoteConfigSource::Set((dir / "server.json").string());
        auto table = std::make_shared<Zelmar::RemoteConfig::RemoteConfigData>();
        std::string error;
        // The default values are written as strings for all the types; the type field says how
        // each is to be read.
        ASSERT_TRUE(Zelmar::RemoteConfig::RemoteConfigDataReader::FromJson(json::parse(R"({
            "isGetRemoteConfig": true,
            "RemoteConfigList": [
              {"key": "level_data", "type": "INT", "defaultValue": "0"},
              {"key": "is_show_banner_in_gpl", "type": "BOOL", "defaultValue": "true"},
              {"key": "level_show_inter_ads", "type": "INT", "defaultValue": "3"},
              {"key": "num_game_mode", "type": "INT", "defaultValue": "0"},
              {"key": "inter_ads_interval_time", "type": "INT", "defaultValue": "30"},
              {"key": "should_show_app_open_ads", "type": "BOOL", "defaultValue": "true"},
              {"key": "reward_replace_inter_count", "type": "INT", "defaultValue": "3"},
              {"key": "level_show_spin_reward_ad", "type": "INT", "defaultValue": "3"},
              {"key": "movement_remote_type", "type": "INT", "defaultValue": "0"},
              {"key": "is_show_ads_first_open", "type": "BOOL", "defaultValue": "false"}]})"),
                                                                           *table, error))
            << error;
        // Replaces the true from the JSON above. With false nothing is fetched and the status
        // counts as finished at once.
        table->isGetRemoteConfig = isGetRemoteConfig;
        engine::SceneObject* object = engine::SceneObject::Create("RemoteConfigManager");
        // Inactive until the table is attached, so that the manager does not start without one.
        object->SetActive(false);
        object->AddComponent<Zelmar::RemoteConfig::RemoteConfigManager>().remoteConfigData = table;
        object->SetActive(true);
    }

    // The file is read on a worker thread: between frames, wait for its
    // answer as the headless run loop does, within a wall-time bound.
    void FramesUntilFetched() {
        // The limit is in wall time, so a fetch that never finishes ends in the failed assertion
        // below and not in a hang. Each turn waits up to 100 ms for the worker, then runs a frame
        // in which the answer can be taken in.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Remote().FetchStatus() != Zelmar::RemoteConfig::RemoteFetchStatus::FetchFinish &&
               std::chrono::steady_clock::now() < giveUp) {
            engine::MainThread::WaitForOutsideWork(std::chrono::milliseconds(100));
            Frames(1);
        }
        ASSERT_EQ(Remote().FetchStatus(), Zelmar::RemoteConfig::RemoteFetchStatus::FetchFinish);
    }

    Zelmar::RemoteConfig::RemoteConfigManager& Remote() {
        return Zelmar::RemoteConfig::RemoteConfigManager::Instance();
    }

    testsupport::TempDir dir;
};

struct GameManagerRemoteLevelSetTestCase {
    int levelData;
    bool easy;
};

class GameManagerRemoteLevelSetTest
    : public GameManagerRemoteTest,
      public ::testing::WithParamInterface<GameManagerRemoteLevelSetTestCase> {};

TEST_P(GameManagerRemoteLevelSetTest, FinishedRemoteConfigChoosesTheLevelSet) {
    const GameManagerRemoteLevelSetTestCase& c = GetParam();
    SCOPED_TRACE(c.levelData);
    StartRemote(R"({"level_data": )" + std::to_string(c.levelData) + R"(, "inter_ads_interval_time": 45})");
    // The fetch ends before the scene is built, so the remote level_data is already there when
    // set-up picks the level set.
    FramesUntilFetched();
    BuildScene();
    EXPECT_EQ(config->levelData, c.levelData);
    EXPECT_EQ(config->interAdsIntervalTime, 45);
    EXPECT_EQ(Manager().levelData->IsEasyInUse(), c.easy);
    Play(1, 0);
    EXPECT_EQ(Controller().winScore, c.easy ? 2 : 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerRemoteLevelSetTest,
                         ::testing::Values(GameManagerRemoteLevelSetTestCase{1, true},
                                           GameManagerRemoteLevelSetTestCase{0, false},
                                           GameManagerRemoteLevelSetTestCase{2, false}));

TEST_F(GameManagerRemoteTest, RemoteTableSwitchedOffLeavesTheAuthoredValues) {
    config->levelData = 1;
    config->interAdsIntervalTime = 12;
    StartRemote(R"({"level_data": 0, "inter_ads_interval_time": 45})", false);
    // Finished without a wait, yet nothing may be copied. The server's 0 and 45 differ from the
    // authored 1 and 12, so a copy would show in both values.
    ASSERT_EQ(Remote().FetchStatus(), Zelmar::RemoteConfig::RemoteFetchStatus::FetchFinish);
    BuildScene();
    EXPECT_EQ(config->levelData, 1);
    EXPECT_EQ(config->interAdsIntervalTime, 12);
    EXPECT_TRUE(Manager().levelData->IsEasyInUse()) << "the authored value chooses the set";
}

TEST_F(GameManagerRemoteTest, LateRemoteConfigReachesOnlyTheGameConfig) {
    StartRemote(R"({"level_data": 1, "movement_remote_type": 2})");
    BuildScene();
    // Makes sure the scene really was built first; with the fetch already finished this would test
    // the other order.
    ASSERT_NE(Remote().FetchStatus(), Zelmar::RemoteConfig::RemoteFetchStatus::FetchFinish);
    EXPECT_EQ(config->levelData, 0);
    FramesUntilFetched();
    EXPECT_EQ(config->levelData, 1);
    EXPECT_EQ(config->movementRemoteType, 2);
    // The config says 1 by now, but the set was picked during set-up and a run does not change
    // tables midway.
    EXPECT_FALSE(Manager().levelData->IsEasyInUse()) << "the level set stays as it was";
    // Put back to 0 so that a second copy of the remote 1 would be seen. The event is then raised
    // by hand, as if another fetch had finished.
    config->levelData = 0;
    Zelmar::Core::EventManager::Instance().Raise(Zelmar::RemoteConfig::RemoteConfigFetched{});
    EXPECT_EQ(config->levelData, 0) << "applied once: the manager stopped listening";
}

// The authored advertising manager on the simulated network, with the
// banner setting of the remote table as each case says.
class GameManagerBannerTest : public GameManagerRemoteTest {
protected:
    void TearDown() override {
        GameManagerRemoteTest::TearDown();
        // The simulated network's settings are global, so the defaults are put back for the tests
        // that follow.
        Zelmar::Ads::SimulatedMaxSdk::SetAuthoredSettings(Zelmar::Ads::SimulatedNetworkSettings{});
    }
    void StartServices(bool bannerInGpl) {
        // Built as its template builds it, without registering the template
        // (templates outlive the test).
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        const Zelmar::Ads::AdsSettings settings = Zelmar::Ads::AdsSettings::Load();
        engine::SceneObject* ads = engine::SceneObject::Create("AdManger");
        // Both the manager's settings and the network's have to be applied before activation,
        // which starts the advertising.
        ads->SetActive(false);
        settings.ApplyTo(ads->AddComponent<Zelmar::Ads::AdManager>());
        Zelmar::Ads::SimulatedMaxSdk::SetAuthoredSettings(settings.simulatedNetwork);
        ads->SetActive(true);
        // The fetch is switched off and the answer is empty, so the banner setting can come only
        // from the default edited below.
        StartRemote("{}", false);
        for (Zelmar::RemoteConfig::RemoteConfigEntry& entry : Remote().remoteConfigData->RemoteConfigList) {
            if (entry.key == "is_show_banner_in_gpl") {
                entry.defaultValue = bannerInGpl ? "true" : "false";
            }
        }
        // Makes the edited default the value in force. It has to follow the loop and come before
        // BuildScene, so that the game manager finds the new setting.
        Remote().remoteConfigData->SetDefaultValue();
        BuildScene();
        Frames(60); // the network starts and the banner appears
    }
    // False also when no simulated network is running. A hidden banner therefore means something
    // only after a check that it was visible, which both tests make first.
    bool BannerVisible() {
        const Zelmar::Ads::SimulatedMaxSdk* sdk = Zelmar::Ads::SimulatedMaxSdk::Current();
        return sdk != nullptr && sdk->Banner().visible;
    }
};

TEST_F(GameManagerBannerTest, BannerLeavesThePlayWhenTheSettingSaysSo) {
    StartServices(false);
    ASSERT_TRUE(BannerVisible()) << "shown from the start";
    Play(1, 0);
    EXPECT_FALSE(BannerVisible()) << "hidden while the level runs";
    Manager().EndTimePlay();
    EXPECT_TRUE(BannerVisible()) << "back when the level ends";
    // A second round that ends in a win: both ways out of a level, the loss above and the win
    // here, have to bring the banner back.
    Controller().RestartLevel();
    EXPECT_FALSE(BannerVisible());
    Controller().CompleteLevel();
    EXPECT_TRUE(BannerVisible());
}

TEST_F(GameManagerBannerTest, BannerStaysThroughThePlayOtherwise) {
    StartServices(true);
    ASSERT_TRUE(BannerVisible());
    Play(1, 0);
    EXPECT_TRUE(BannerVisible());
    Manager().EndTimePlay();
    EXPECT_TRUE(BannerVisible());
}

class GameManagerSaveTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // Opened on the temporary folder before the scene is built, so that the profile loads from
        // there and the saves go there.
        engine::StoredSettings::Open(dir.path());
        BuildScene();
    }
    // The coin balance as the file on disk holds it.
    int CoinOnDisk() {
        // Reading back through a fresh store, then restoring the live one.
        const int live = engine::StoredSettings::GetInt("coin", -1);
        // Drops the values held in memory, so the next read can come only from the file. Only the
        // coin is put back afterwards; the other keys stay as the file has them.
        engine::StoredSettings::Reset();
        engine::StoredSettings::Open(dir.path());
        // The -1 tells a file without a coin entry from a balance of 0.
        const int onDisk = engine::StoredSettings::GetInt("coin", -1);
        engine::StoredSettings::SetInt("coin", live);
        return onDisk;
    }
    testsupport::TempDir dir;
};

TEST_F(GameManagerSaveTest, EveryPauseSavesAndAResumeSavesNothing) {
    Profile().coin = 11;
    engine::Application::NotifyPause(true);
    EXPECT_EQ(engine::StoredSettings::GetInt("coin"), 11);
    EXPECT_EQ(CoinOnDisk(), 11) << "a paused game may be killed: the save reaches the disk";

    Profile().coin = 12;
    // Pausing and resuming arrive through the same call and differ only in the flag. The 12 stays
    // in the profile alone until the next pause.
    engine::Application::NotifyPause(false);
    EXPECT_EQ(engine::StoredSettings::GetInt("coin"), 11);
    EXPECT_EQ(CoinOnDisk(), 11);

    engine::Application::NotifyPause(true);
    EXPECT_EQ(engine::StoredSettings::GetInt("coin"), 12);
    EXPECT_EQ(CoinOnDisk(), 12);
}

TEST_F(GameManagerSaveTest, QuitSavesTheProfile) {
    Play(1, 0);
    Controller().CompleteLevel();
    Profile().coin = 30;
    // No frame runs after the coins are set, so it can only be the quit that saves them.
    engine::Application::NotifyQuit();
    EXPECT_EQ(engine::StoredSettings::GetInt("coin"), 30);
    EXPECT_EQ(engine::StoredSettings::GetInt("level"), 1);
    EXPECT_EQ(engine::StoredSettings::GetInt("chapter"), 1);
}

// What the file on disk holds now, read straight from it.
json SavedFile(const testsupport::TempDir& dir) {
    // Writes are done in the background; reading before they finish could give the previous
    // contents or no file at all.
    engine::StoredSettings::WaitForWrites();
    // The last argument turns exceptions off: a broken file gives a discarded value, which then
    // fails the caller's is_object check.
    return json::parse(testsupport::ReadFileText(dir / "settings.json"), nullptr, false);
}

TEST_F(GameManagerSaveTest, ProgressReachesTheDiskAtTheEndOfTheFrameThatMadeIt) {
    // One change to the profile, with the key and the value the file must hold a frame later. The
    // cases share one profile and run in order, so they build on each other: 25 coins after the
    // reward, then 20 after spending 5. The change is a plain function pointer, so its lambda
    // cannot capture.
    struct Case {
        const char* what;
        void (*make)(PlayerProfile&);
        const char* key;
        json expected;
    };
    const Case cases[] = {
        {"reward coins", [](PlayerProfile& p) { p.AddCoin(25); }, "coin", 25},
        {"purchase", [](PlayerProfile& p) { p.ConsumeCoin(5); }, "coin", 20},
        {"booster grant", [](PlayerProfile& p) { p.shieldBooter += 1; }, "shield_booter", 1},
        {"level won", [](PlayerProfile& p) { p.CompleteLevel(); }, "level", 1},
        {"progress reward", [](PlayerProfile& p) { p.alreadyReward.push_back("1"); }, "already_reward",
         "[\"1\"]"},
    };
    // Set-up alone must not have written the file; it is the first case's save that creates it.
    ASSERT_FALSE(std::filesystem::exists(dir / "settings.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(Profile());
        // There is no pause and no quit here: the end of the frame has to save the change by
        // itself.
        Frames(1);
        const json saved = SavedFile(dir);
        ASSERT_TRUE(saved.is_object());
        // The list of claimed rewards is stored as a string that holds JSON text, so the last case
        // compares with that text and not with an array.
        EXPECT_EQ(saved[c.key], c.expected);
    }
}

TEST_F(GameManagerSaveTest, SkinChangesAndLevelEndsAreWrittenToo) {
    // The fixture's skin table is empty, so the worn skin is set as UseSkin
    // would set it.
    Profile().skinProfile.currentSkin = ImposterSkinType::Yellow;
    Frames(1);
    EXPECT_EQ(SavedFile(dir)["skin"], static_cast<int>(ImposterSkinType::Yellow));

    // A lost level changes no profile value, yet its end is a save point
    // (the chapter map and the tutorials may have moved).
    engine::StoredSettings::WaitForWrites();
    // The file left by the skin change is removed, so its return can come only from the lost
    // level. Pending writes are waited for first, since a late one could bring it back.
    std::filesystem::remove(dir / "settings.json");
    Play(1, 0);
    Manager().EndTimePlay();
    Frames(1);
    engine::StoredSettings::WaitForWrites();
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.json"));
}

TEST_F(GameManagerSaveTest, FramesWithoutProgressWriteNothing) {
    Play(1, 0);
    // Starting a level and playing it for a second changes no progress, so no frame of it may
    // touch the disk.
    Frames(60);
    engine::StoredSettings::WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    // Many changes in one frame make one write.
    Profile().AddCoin(1);
    Profile().AddCoin(2);
    Frames(1);
    EXPECT_EQ(SavedFile(dir)["coin"], 3);
    // A backup appears once an existing file is written over. The two additions, 1 and 2, reach
    // the file as 3 in its first write, which leaves no backup behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.bak")) << "written twice";
}

class GameManagerTraceTest : public GameManagerTest {
protected:
    void TearDown() override {
        // Also covers a test that stopped before BusLines closed the trace, so that the file is no
        // longer open when its folder goes.
        engine::Trace::Close();
        GameManagerTest::TearDown();
    }
    std::vector<json> BusLines() {
        // Closing first brings the lines out to the file. Records raised after this call are no
        // longer traced, so it belongs after the last one.
        engine::Trace::Close();
        std::vector<json> lines;
        std::istringstream in(testsupport::ReadFileText(dir / "t.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json parsed = json::parse(line);
            // The trace may hold lines of other kinds. A line without a kind gives an empty string
            // here and is passed over instead of throwing.
            if (parsed.value("kind", "") == "bus") {
                lines.push_back(std::move(parsed));
            }
        }
        return lines;
    }
    testsupport::TempDir dir;
};

TEST_F(GameManagerTraceTest, EveryRecordOfTheRunShowsAsABusLine) {
    BuildScene();
    // Opened after BuildScene, so that set-up leaves no lines in it. No frame runs before the file
    // is read, which is why the expected lines share frame 1.
    ASSERT_TRUE(engine::Trace::Open(dir / "t.jsonl"));
    Manager().RespawnPlayer();
    Manager().WinGame({1.5f, 2.0f, 0.0f});
    Manager().Revive(40);
    Manager().TrapDestroy(TrapType::Krompa, {4.0f, 5.0f, 0.0f});
    Manager().EndTimePlay();
    Zelmar::Core::EventManager::Instance().Raise(AddCointEvent(5, 2));
    const std::vector<json> lines = BusLines();

    // Exactly one line for each record: a listener that answered one of them with a further event
    // would raise the number.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], json::parse(R"({"frame":1,"kind":"bus","type":"RespawnEvent"})"));
    EXPECT_EQ(
        lines[1],
        json::parse(R"({"frame":1,"kind":"bus","type":"WinGameEvent","playerPosition":[1.5,2.0,0.0]})"));
    EXPECT_EQ(lines[2], json::parse(R"({"frame":1,"kind":"bus","type":"ReviveEvent","bossHp":40})"));
    EXPECT_EQ(
        lines[3],
        json::parse(
            R"({"frame":1,"kind":"bus","type":"TrapDestroyEvent","trapType":"Krompa","trapPos":[4.0,5.0,0.0]})"));
    EXPECT_EQ(lines[4], json::parse(R"({"frame":1,"kind":"bus","type":"EndGameEvent"})"));
    EXPECT_EQ(lines[5],
              json::parse(R"({"frame":1,"kind":"bus","type":"AddCointEvent","currentCoint":5,"bonusCoin":2})"))
        << "a record without its own name is named after its class";
}

TEST_F(GameManagerTraceTest, LevelFlowIsTracedFrameByFrame) {
    BuildScene();
    ASSERT_TRUE(engine::Trace::Open(dir / "t.jsonl"));
    int64_t timeUpFrame = 0;
    // The report below zero comes on the frame of the loss. Noting that frame lets the trace be
    // compared with what happened, not with a fixed number.
    Controller().countDownProcess->AddTimeUpdateCallback([&](int current) {
        if (current < 0) {
            timeUpFrame = engine::Time::frameCount;
        }
    });
    Play(1, 1); // 2 s
    Frames(3 * 60);
    const std::vector<json> lines = BusLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "RespawnEvent");
    EXPECT_EQ(lines[0]["frame"], 1);
    EXPECT_EQ(lines[1]["type"], "EndGameEvent");
    // The count has to run through its two full seconds, 120 frames, before it can go below zero.
    EXPECT_GT(timeUpFrame, 2 * 60);
    EXPECT_EQ(lines[1]["frame"], timeUpFrame);
}

// A remote configuration that answers from a table and notes each read.
class RecordingRemote {
public:
    // The read is noted before the lookup. A key that is not in the table makes at throw, so a
    // misspelled one fails the test instead of giving 0.
    int GetInt(std::string_view key) {
        reads.push_back("int " + std::string(key));
        return ints.at(std::string(key));
    }
    bool GetBool(std::string_view key) {
        reads.push_back("bool " + std::string(key));
        return bools.at(std::string(key));
    }
    // The values here and in bools differ from the defaults that StartRemote gives the same keys,
    // so a field left at such a default would fail its check.
    std::map<std::string, int> ints{{"num_game_mode", 4},
                                    {"level_data", 1},
                                    {"level_show_inter_ads", 6},
                                    {"inter_ads_interval_time", 45},
                                    {"reward_replace_inter_count", 2},
                                    {"level_show_spin_reward_ad", 9},
                                    {"movement_remote_type", 1}};
    std::map<std::string, bool> bools{{"is_show_banner_in_gpl", false},
                                      {"should_show_app_open_ads", false},
                                      {"is_show_ads_first_open", true}};
    std::vector<std::string> reads;
};

TEST(GameConfigTest, RemoteConfigOverwritesEveryFieldInKeyOrder) {
    GameConfig config;
    RecordingRemote remote;
    // GetRemoteConfig accepts this plain class because it has GetInt and GetBool, so the test
    // needs no scene, manager or fetch.
    config.GetRemoteConfig(remote);
    // The whole list is compared, so a key that is read twice, out of order or not at all fails
    // here, even if the fields end up right.
    EXPECT_EQ(remote.reads,
              (std::vector<std::string>{"int num_game_mode", "int level_data", "bool is_show_banner_in_gpl",
                                        "int level_show_inter_ads", "int inter_ads_interval_time",
                                        "bool should_show_app_open_ads", "int reward_replace_inter_count",
                                        "int level_show_spin_reward_ad", "int movement_remote_type",
                                        "bool is_show_ads_first_open"}));
    EXPECT_EQ(config.gameMode, 4);
    EXPECT_EQ(config.levelData, 1);
    EXPECT_FALSE(config.isShowBannerInGpl);
    EXPECT_EQ(config.levelShowInterAds, 6);
    EXPECT_EQ(config.interAdsIntervalTime, 45);
    EXPECT_FALSE(config.shouldShowAppOpenAds);
    EXPECT_EQ(config.rewardReplaceInterCount, 2);
    EXPECT_EQ(config.levelShowSpinRewardAd, 9);
    EXPECT_EQ(config.movementRemoteType, 1);
    EXPECT_TRUE(config.isShowAdsFirstOpen);
}

} // namespace
