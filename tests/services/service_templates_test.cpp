// The three managers as the game gets them: from their templates and the
// authored data, on the simulated network, kept across scene changes.

#include "services/service_templates.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "services/service_test_support.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "support/temp_dir.hpp"

#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/trace.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace Zelmar;
using servicetest::EventRecorder;
using servicetest::TickFrames;
using servicetest::TickUntil;

namespace {

// Loads the authored data from the source tree, clears the remote source so that no file or
// service is asked for values, and registers the real templates. env is a member, so its engine
// reset has already run when the constructor body starts.
class ServiceTemplatesTest : public ::testing::Test {
protected:
    ServiceTemplatesTest() {
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        RemoteConfig::RemoteConfigSource::Reset();
        ServiceTemplates::Register();
    }
    ~ServiceTemplatesTest() override {
        // trackers is static, so it would carry over into the next test, where the count of two
        // might no longer hold. The trace is closed here as well because a failed ASSERT leaves a
        // test before its own Close().
        Tracking::TrackingManager::trackers.clear();
        engine::Trace::Close();
    }
    servicetest::ServiceTest env;
};

TEST_F(ServiceTemplatesTest, ManagersComeFromTheirTemplatesAndOutliveSceneChanges) {
    engine::SceneManager::Register(0, "SplashScene", [](engine::Scene&) {});
    engine::SceneManager::Register(1, "Gameplay", [](engine::Scene&) {});
    // The managers are created while the splash scene is current; a manager that belonged to that
    // scene would go away with it when Gameplay loads.
    engine::SceneManager::LoadScene("SplashScene");

    auto& tracking = Tracking::TrackingManager::Instance();
    auto& remote = RemoteConfig::RemoteConfigManager::Instance();
    auto& ads = Ads::AdManager::Instance();
    EXPECT_EQ(tracking.executionOrder(), -5000);
    EXPECT_EQ(remote.executionOrder(), -4999);
    EXPECT_EQ(ads.executionOrder(), 0);
    EXPECT_EQ(tracking.trackerTypes, (std::vector<Tracking::TrackerType>{Tracking::TrackerType::Firebase,
                                                                         Tracking::TrackerType::Facebook}));
    EXPECT_EQ(Tracking::TrackingManager::trackers.size(), 2u);
    EXPECT_EQ(remote.Data().RemoteConfigList.size(), 10u);
    EXPECT_TRUE(remote.Data().isGetRemoteConfig);
    EXPECT_EQ(ads.adsNetworkConfig.adsModule, Ads::AdsModuleType::ApplovinMax);
    ASSERT_FALSE(ads.adsNetworkConfig.extras.empty());
    EXPECT_FALSE(ads.adsNetworkConfig.extras[0].empty()) << "the SDK key is an authored setting";
    EXPECT_FALSE(ads.AndroidUnitId.at(Ads::AdsType::Rewarded).empty());
    EXPECT_FALSE(ads.IosUnitId().at(Ads::AdsType::Interstitial).empty());

    engine::SceneManager::LoadScene("Gameplay");
    TickFrames(2);
    EXPECT_TRUE(Tracking::TrackingManager::HasInstance());
    EXPECT_TRUE(RemoteConfig::RemoteConfigManager::HasInstance());
    EXPECT_TRUE(Ads::AdManager::HasInstance());
    // HasInstance alone would also hold for a manager built anew, so the address shows that it is
    // the same object.
    EXPECT_EQ(&Ads::AdManager::Instance(), &ads);

    // With no source given the fetch ends at once as a failure.
    ASSERT_TRUE(
        TickUntil([&] { return remote.FetchStatus() == RemoteConfig::RemoteFetchStatus::FetchFinish; }));
    EXPECT_EQ(remote.GetInt("inter_ads_interval_time"), 30);
}

TEST_F(ServiceTemplatesTest, RewardedVideoOnTheSimulatedNetworkEndToEnd) {
    testsupport::TempDir dir;
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    EventRecorder<Ads::AdsStartEvent> starts;
    EventRecorder<Ads::AdsCloseEvent> closes;
    EventRecorder<Ads::AdsRevPaidEvent> paid;

    Ads::AdManager& ads = Ads::AdManager::Instance();
    Ads::AdsConfig config;
    config.shouldShowBanner = true;
    config.bannerPos = Ads::BannerPos::Bottom;
    config.shouldShowInter = true;
    config.shouldShowAppOpen = true;
    config.interAdsIntervalTime = 30;
    config.interAfterRewardTime = 30;
    config.isShowInterWhenNoReward = true;
    config.rewardReplaceInterCount = 3;
    config.appOpenAdsInterval = 60;
    // The settings go in before the first request, so the banner is asked for with
    // shouldShowBanner already true.
    ads.SetAdsConfig(config);
    ads.ShowBanner(Ads::BannerPos::Bottom);

    // Start-up and loading take simulated time, so the test ticks until the rewarded advertisement
    // is ready before it looks up the network.
    ASSERT_TRUE(TickUntil([&] { return ads.IsRewardAdsLoaded(); }));
    Ads::SimulatedMaxSdk* network = Ads::SimulatedMaxSdk::Current();
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->Banner().visible);

    int rewarded = 0;
    ASSERT_TRUE(ads.ShowRewardedVideo([&] { ++rewarded; }));
    EXPECT_EQ(network->Overlay().kind, Ads::AdsType::Rewarded);
    const float seconds = Ads::SimulatedMaxSdk::AuthoredSettings().rewardedSeconds;
    // Frames are 1/60 s, so a setting of 3 s would give 185 frames. The five extra leave room for
    // rounding and for notifications that arrive after the countdown; headless, the overlay then
    // closes by itself.
    TickFrames(static_cast<int>(seconds * 60) + 5);
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(network->Overlay().visible);
    ASSERT_EQ(starts.records.size(), 1u);
    EXPECT_EQ(starts.records[0].adsType, Ads::AdsType::Rewarded);
    ASSERT_EQ(closes.records.size(), 1u);
    EXPECT_EQ(closes.records[0].adsType, Ads::AdsType::Rewarded);
    ASSERT_FALSE(paid.records.empty());
    EXPECT_EQ(paid.records[0].adFormat, "REWARDED");
    EXPECT_DOUBLE_EQ(paid.records[0].value, Ads::SimulatedMaxSdk::AuthoredSettings().rewardedRevenue);

    // Closed before the file is read, so that its lines are all written out.
    engine::Trace::Close();
    std::vector<std::string> events;
    std::istringstream in(testsupport::ReadFileText(dir / "trace.jsonl"));
    std::string line;
    while (std::getline(in, line)) {
        const auto r = nlohmann::json::parse(line);
        // A trace line collected here holds either an event, or a call with its result; the latter
        // is joined into one text such as "ShowRewardedVideo rewarded". r is const, so an optional
        // key has to be tested with contains before operator[] may read it.
        if (r["kind"] == "ad" && r.contains("event")) {
            events.push_back(r["event"].get<std::string>());
        } else if (r["kind"] == "ad" && r.contains("call")) {
            events.push_back(r["call"].get<std::string>() + " " + r["result"].get<std::string>());
        }
    }
    using ::testing::Contains;
    // Contains ignores order and repeats, so further trace lines do not upset these checks.
    EXPECT_THAT(events, Contains("sdk initialised"));
    EXPECT_THAT(events, Contains("ShowRewardedVideo rewarded"));
    EXPECT_THAT(events, Contains("reward received"));
    EXPECT_THAT(events, Contains("hidden"));
}

} // namespace
