#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "services/service_test_support.hpp"

#include "engine/application.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Zelmar::Ads;
using servicetest::TickFrames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

SimulatedNetworkSettings Fast() {
    SimulatedNetworkSettings s;
    s.initDelaySeconds = 0.5f;
    s.loadDelaySeconds = 1.0f;
    s.interstitialSeconds = 2.0f;
    s.rewardedSeconds = 3.0f;
    s.appOpenSeconds = 1.0f;
    s.interstitialRevenue = 0.002;
    s.rewardedRevenue = 0.01;
    s.bannerRevenue = 0.0001;
    s.bannerRevenueIntervalSeconds = 1.0f;
    return s;
}

// Writes every notification of the SDK into one journal.
class SimulatedMaxSdkTest : public ::testing::Test {
protected:
    SimulatedMaxSdkTest() : sdk(Fast()) {
        auto& c = sdk.Callbacks();
        c.OnSdkInitializedEvent.Add([this] { journal.push_back("initialised"); });
        Watch("inter", c.Interstitial);
        Watch("rewarded", c.Rewarded);
        Watch("appopen", c.AppOpen);
        Watch("banner", c.Banner);
        sdk.SetSdkKey("key");
    }
    ~SimulatedMaxSdkTest() override { engine::Application::isHeadless = true; }

    void Watch(const std::string& kind, MaxAdCallbacks& c) {
        c.OnAdLoadedEvent.Add(
            [=, this](const std::string&, const MaxAdInfo&) { journal.push_back(kind + " loaded"); });
        c.OnAdLoadFailedEvent.Add([=, this](const std::string&, const MaxErrorInfo& e) {
            journal.push_back(kind + " load failed " + std::to_string(e.code));
        });
        c.OnAdDisplayedEvent.Add(
            [=, this](const std::string&, const MaxAdInfo&) { journal.push_back(kind + " displayed"); });
        c.OnAdDisplayFailedEvent.Add([=, this](const std::string&, const MaxErrorInfo& e, const MaxAdInfo&) {
            journal.push_back(kind + " display failed " + std::to_string(e.code));
        });
        c.OnAdHiddenEvent.Add(
            [=, this](const std::string&, const MaxAdInfo&) { journal.push_back(kind + " hidden"); });
        c.OnAdClickedEvent.Add(
            [=, this](const std::string&, const MaxAdInfo&) { journal.push_back(kind + " clicked"); });
        c.OnAdRevenuePaidEvent.Add([=, this](const std::string&, const MaxAdInfo& info) {
            journal.push_back(kind + " revenue " + info.adFormat + " " + std::to_string(info.revenue));
        });
        c.OnAdReceivedRewardEvent.Add([=, this](const std::string&, const MaxReward&, const MaxAdInfo&) {
            journal.push_back(kind + " reward");
        });
    }
    void Initialise() {
        sdk.InitializeSdk();
        TickFrames(31);
        ASSERT_TRUE(sdk.IsInitialized());
        journal.clear();
    }
    void LoadAll() {
        sdk.LoadInterstitial("i");
        sdk.LoadRewardedAd("r");
        sdk.LoadAppOpenAd("o");
        TickFrames(61);
        journal.clear();
    }

    servicetest::ServiceTest env;
    SimulatedMaxSdk sdk;
    std::vector<std::string> journal;
};

TEST_F(SimulatedMaxSdkTest, InitialisesAfterItsDelayAndOnlyWithAKey) {
    sdk.InitializeSdk();
    TickFrames(29);
    EXPECT_FALSE(sdk.IsInitialized());
    TickFrames(2);
    EXPECT_TRUE(sdk.IsInitialized());
    TickFrames(30);
    EXPECT_THAT(journal, ElementsAre("initialised"));

    SimulatedMaxSdk keyless(Fast());
    keyless.InitializeSdk();
    TickFrames(60);
    EXPECT_FALSE(keyless.IsInitialized());
    EXPECT_TRUE(env.log->Contains("no SDK key"));
}

TEST_F(SimulatedMaxSdkTest, LoadsSucceedAfterTheDelayWhenOnline) {
    Initialise();
    sdk.LoadInterstitial("i");
    sdk.LoadInterstitial("i"); // one in flight per unit
    TickFrames(54);
    EXPECT_FALSE(sdk.IsInterstitialReady("i"));
    TickFrames(8);
    EXPECT_TRUE(sdk.IsInterstitialReady("i"));
    EXPECT_THAT(journal, ElementsAre("inter loaded"));
}

TEST_F(SimulatedMaxSdkTest, LoadsBeforeInitialisationWaitForIt) {
    sdk.LoadRewardedAd("r");
    sdk.InitializeSdk();
    TickFrames(31 + 61);
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));
    EXPECT_THAT(journal, ElementsAre("initialised", "rewarded loaded"));
}

TEST_F(SimulatedMaxSdkTest, LoadsFailWithoutInternet) {
    Initialise();
    sdk.LoadAppOpenAd("o");
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    TickFrames(61);
    EXPECT_FALSE(sdk.IsAppOpenAdReady("o"));
    EXPECT_THAT(journal, ElementsAre("appopen load failed -1009"));
    sdk.LoadAppOpenAd("");
    TickFrames(1);
    EXPECT_EQ(journal.back(), "appopen load failed -5001");
}

TEST_F(SimulatedMaxSdkTest, ShownInterstitialCountsDownAndClosesItselfHeadless) {
    Initialise();
    LoadAll();
    sdk.ShowInterstitial("i");
    EXPECT_THAT(journal, IsEmpty()) << "notifications come later, never inside the call";
    const AdOverlayState& o = sdk.Overlay();
    EXPECT_TRUE(o.visible);
    EXPECT_EQ(o.kind, AdsType::Interstitial);
    EXPECT_EQ(o.adUnitId, "i");
    EXPECT_FALSE(o.closeAvailable);
    EXPECT_FALSE(sdk.CloseOverlay());
    EXPECT_FALSE(sdk.IsInterstitialReady("i")) << "a shown advertisement is used up";
    TickFrames(60);
    EXPECT_NEAR(o.remainingSeconds, 1.0f, 0.05f);
    EXPECT_THAT(journal, ElementsAre("inter displayed", "inter revenue INTER 0.002000"));
    TickFrames(62);
    EXPECT_FALSE(o.visible);
    EXPECT_EQ(journal.back(), "inter hidden");
}

TEST_F(SimulatedMaxSdkTest, WindowedOverlayWaitsForTheCloseButton) {
    engine::Application::isHeadless = false;
    Initialise();
    LoadAll();
    sdk.ShowAppOpenAd("o");
    TickFrames(65);
    EXPECT_TRUE(sdk.Overlay().visible);
    EXPECT_TRUE(sdk.Overlay().closeAvailable);
    EXPECT_EQ(sdk.Overlay().remainingSeconds, 0.0f);
    sdk.ClickOverlay();
    EXPECT_TRUE(sdk.CloseOverlay());
    TickFrames(1);
    EXPECT_THAT(journal, ElementsAre("appopen displayed", "appopen revenue APPOPEN 0.001500",
                                     "appopen clicked", "appopen hidden"));
}

TEST_F(SimulatedMaxSdkTest, RewardedWatchedToTheEndRewardsBeforeHiding) {
    Initialise();
    LoadAll();
    sdk.ShowRewardedAd("r");
    EXPECT_TRUE(sdk.Overlay().closeAvailable) << "a rewarded advertisement may be left early";
    TickFrames(60 * 3 + 3);
    EXPECT_THAT(journal, ElementsAre("rewarded displayed", "rewarded revenue REWARDED 0.010000",
                                     "rewarded reward", "rewarded hidden"));
}

TEST_F(SimulatedMaxSdkTest, RewardedLeftEarlyGrantsNothing) {
    Initialise();
    LoadAll();
    sdk.ShowRewardedAd("r");
    TickFrames(60);
    EXPECT_TRUE(sdk.CloseOverlay());
    TickFrames(60 * 4);
    EXPECT_THAT(journal,
                ElementsAre("rewarded displayed", "rewarded revenue REWARDED 0.010000", "rewarded hidden"));
}

TEST_F(SimulatedMaxSdkTest, ShowingWhatIsNotThereFailsToDisplay) {
    Initialise();
    sdk.ShowInterstitial("i");
    TickFrames(1);
    EXPECT_THAT(journal, ElementsAre("inter display failed -24"));
    LoadAll();
    sdk.ShowInterstitial("i");
    sdk.ShowRewardedAd("r");
    TickFrames(1);
    EXPECT_THAT(journal, ElementsAre("inter displayed", "inter revenue INTER 0.002000",
                                     "rewarded display failed -23"));
    EXPECT_TRUE(sdk.IsRewardedAdReady("r")) << "a refused show keeps the advertisement";
}

TEST_F(SimulatedMaxSdkTest, BannerFollowsShowAndHideAndEarns) {
    Initialise();
    sdk.ShowBanner("b"); // asked for before it exists
    sdk.CreateBanner("b", MaxBannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor("b", engine::Color(0, 0, 0, 0.5f));
    EXPECT_TRUE(sdk.Banner().visible);
    EXPECT_EQ(sdk.Banner().backgroundColor.a, 0.5f);
    TickFrames(125);
    EXPECT_THAT(journal, ElementsAre("banner revenue BANNER 0.000100", "banner revenue BANNER 0.000100"));
    sdk.HideBanner("b");
    EXPECT_FALSE(sdk.Banner().visible);
    TickFrames(120);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(SimulatedMaxSdkTest, CurrentIsTheLiveInstance) {
    EXPECT_EQ(SimulatedMaxSdk::Current(), &sdk);
    {
        SimulatedMaxSdk other(Fast());
        EXPECT_EQ(SimulatedMaxSdk::Current(), &other);
    }
    EXPECT_EQ(SimulatedMaxSdk::Current(), nullptr);
}

} // namespace
