/*
 * Drives a real AdManager and ApplovinModule against a fake network SDK, checking when
 * advertisements show, how they are paced and which callback runs. A typical test builds the
 * manager through Make, marks what the fake has ready, moves the simulated wall clock with At,
 * sends a request and then fires the SDK callbacks by hand. Results are read from the fake's
 * journal, the manager's public fields, the log and the recorded start and close events. Make must
 * come before Ready, because the fake is created while the manager is set up and Ready writes
 * straight into it.
 */
#include "services/ads/ad_manager.hpp"

#include "services/ads/applovin_module.hpp"
#include "services/fake_max_sdk.hpp"
#include "services/service_test_support.hpp"

#include "engine/application.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Zelmar::Ads;
using adstest::FakeMaxSdk;
using servicetest::EventRecorder;
using servicetest::ServiceTest;
using servicetest::TickFrames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The values the game hands over at start.
AdsConfig GameConfig() {
    // The times are in seconds. The replace count of 100 is high enough that no test using these
    // values unchanged reaches a rewarded replacement; tests about replacement lower it.
    AdsConfig c;
    c.shouldShowBanner = true;
    c.bannerPos = BannerPos::Bottom;
    c.shouldShowInter = true;
    c.shouldShowAppOpen = true;
    c.interAdsIntervalTime = 60;
    c.interAfterRewardTime = 30;
    c.isShowInterWhenNoReward = true;
    c.rewardReplaceInterCount = 100;
    c.appOpenAdsInterval = 60;
    return c;
}

// The prefix ends up in the journal entries, so an assertion can tell which platform's table was
// used: Make passes "a" for Android and "i" for iOS.
IAdsModule::UnitIds Ids(const std::string& prefix) {
    return {{AdsType::Banner, prefix + "-banner"},
            {AdsType::Interstitial, prefix + "-inter"},
            {AdsType::Rewarded, prefix + "-rewarded"},
            {AdsType::AppOpen, prefix + "-appopen"}};
}

class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() {
        // The factory hands ownership of the fake to its caller and keeps a raw pointer for the
        // test. It runs again for a manager built after an engine reset, and sdk then points at
        // the newest fake.
        ApplovinModule::SetSdkFactory([this] {
            auto made = std::make_unique<FakeMaxSdk>();
            sdk = made.get();
            return made;
        });
        AdManager::SetFakeAdsOverride(std::nullopt);
    }
    ~AdManagerTest() override {
        // The factory is static and captures this fixture, so it must be removed before the
        // fixture dies, or a later test would write through a dangling pointer. The override is
        // static too and would otherwise leak into the next test.
        ApplovinModule::SetSdkFactory({});
        AdManager::SetFakeAdsOverride(std::nullopt);
    }

    // The manager as the template makes it, woken and started at START.
    AdManager& Make(AdsConfig config, bool fake = false, IAdsModule::UnitIds android = Ids("a")) {
        // Captured by value because the template runs later, when Instance() builds the manager,
        // and stays registered after Make has returned and its arguments are gone.
        engine::Resources::RegisterTemplate({"AdManger", [=](engine::SceneObject& root) {
                                                 auto& m = root.AddComponent<AdManager>();
                                                 m.isFakeAds = fake;
                                                 m.adsNetworkConfig.extras = {"sdk-key"};
                                                 m.adsConfig = config;
                                                 m.AndroidUnitId = android;
                                                 m.SetIosUnitId(Ids("i"));
                                             }});
        AdManager& m = AdManager::Instance();
        // Without this frame the pacing fields would not yet be filled: the start step takes
        // nextInterTime from the settings and stamps lastTimeShowInter with the current simulated
        // time.
        TickFrames(1); // the start step
        return m;
    }
    static void At(double seconds) {
        // Sets an absolute offset from START, not a step forward: At(61) followed by At(130)
        // leaves the clock at 130 s, not 191 s.
        engine::WallClock::SetSimulated(ServiceTest::START.AddSeconds(seconds));
    }
    void Ready(bool inter, bool rewarded, bool appOpen) {
        sdk->ready[AdsType::Interstitial] = inter;
        sdk->ready[AdsType::Rewarded] = rewarded;
        sdk->ready[AdsType::AppOpen] = appOpen;
    }

    // Declared first, so it is built before the event recorders and destroyed after them.
    ServiceTest env;
    // Not owned. Null until the factory has run, and still null in the test whose manager gets no
    // module.
    FakeMaxSdk* sdk = nullptr;
    EventRecorder<AdsStartEvent> starts;
    EventRecorder<AdsCloseEvent> closes;
};

// Reduces the records to their kinds, so that one ElementsAre checks number and order together.
// The start and close events are separate types, hence the two overloads.
std::vector<AdsType> Kinds(const std::vector<AdsStartEvent>& records) {
    std::vector<AdsType> kinds;
    for (const auto& r : records) {
        kinds.push_back(r.adsType);
    }
    return kinds;
}
std::vector<AdsType> Kinds(const std::vector<AdsCloseEvent>& records) {
    std::vector<AdsType> kinds;
    for (const auto& r : records) {
        kinds.push_back(r.adsType);
    }
    return kinds;
}

TEST_F(AdManagerTest, SetUpInitialisesTheNetworkWithTheKeyAndKeepsTheManager) {
    AdManager& m = Make(GameConfig());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->sdkKey, "sdk-key");
    EXPECT_EQ(sdk->initializeCalls, 1);
    EXPECT_FALSE(sdk->verbose);
    EXPECT_EQ(m.gameObject().scene(), engine::SceneManager::KeptScene());
    EXPECT_TRUE(env.log->Contains("Init Applovin"));
    EXPECT_EQ(m.nextInterTime, 60.0f) << "taken from the settings in force at the start step";
    EXPECT_EQ(m.lastTimeShowInter, ServiceTest::START);
}

// The journal is emptied after Make, so the list holds just what the SDK's initialised callback
// triggers. ElementsAre also fixes the order: debugger, banner, then the three loads.
TEST_F(AdManagerTest, SdkInitialisedCreatesTheBannerAndLoadsEveryKind) {
    AdsConfig config = GameConfig();
    config.isTestAds = true;
    config.bannerBackgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
    Make(config);
    EXPECT_TRUE(sdk->verbose);
    sdk->journal.clear();
    sdk->FireInitialized();
    EXPECT_THAT(sdk->journal, ElementsAre("debugger", "banner create a-banner 1", "load Interstitial a-inter",
                                          "load Rewarded a-rewarded", "load AppOpen a-appopen"));
    EXPECT_EQ(sdk->bannerColor, config.bannerBackgroundColor);
}

TEST_F(AdManagerTest, IPhoneUsesTheIosUnitIds) {
    engine::Application::platform = "IPhonePlayer";
    Make(GameConfig());
    // Put back before the SDK reports that it is initialised. The banner still gets the iOS id,
    // which shows that the id table is chosen during set-up and not looked up again at that point.
    // The platform is a global, so it must not stay changed for later tests either.
    engine::Application::platform = "Linux";
    sdk->journal.clear();
    sdk->FireInitialized();
    EXPECT_EQ(sdk->journal.front(), "banner create i-banner 1");
}

// The pause is measured from the start step first and from the last close afterwards. With 60 s, a
// request at 30 is refused and one at 61 passes; after the close at 61, one at 121.0 is refused
// and one at 121.1 passes. A refused request still runs its callback, so a caller waiting on it is
// not stuck. The second advertisement is never hidden, hence two starts but one close.
TEST_F(AdManagerTest, InterstitialIntervalIsStrictlyLonger) {
    AdManager& m = Make(GameConfig());
    Ready(true, false, false);
    int closed = 0;
    auto callback = [&] { ++closed; };

    At(30);
    m.ShowInterstitialAds(callback);
    EXPECT_EQ(closed, 1) << "too early after set-up: the callback runs at once";
    EXPECT_THAT(sdk->Shows(), IsEmpty());

    At(61);
    m.ShowInterstitialAds(callback);
    EXPECT_THAT(sdk->Shows(), ElementsAre("Interstitial"));
    EXPECT_EQ(closed, 1) << "the callback waits for the close";
    EXPECT_TRUE(m.isInterOrRewardShowing);
    sdk->FireHidden(AdsType::Interstitial);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(m.isInterOrRewardShowing);

    Ready(true, false, false);
    At(61 + 60.0);
    m.ShowInterstitialAds(callback);
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(sdk->Shows().size(), 1u) << "60.0 s after the close is not more than 60 s";
    At(61 + 60.1);
    m.ShowInterstitialAds(callback);
    EXPECT_EQ(sdk->Shows().size(), 2u);
    EXPECT_THAT(Kinds(starts.records), ElementsAre(AdsType::Interstitial, AdsType::Interstitial));
    EXPECT_THAT(Kinds(closes.records), ElementsAre(AdsType::Interstitial));
}

// Shown interstitials are counted in interCount: it goes 0, 1, 2, and at 2 the next request shows
// a rewarded and sets it back to 0. Six requests make two full rounds, which is why the count ends
// at 0.
TEST_F(AdManagerTest, EveryThirdRequestShowsARewardedWithReplaceCountTwo) {
    AdsConfig config = GameConfig();
    config.interAdsIntervalTime = 0;
    // Each earned reward would otherwise impose its 30 s pause and block the interstitial that is
    // requested one second later.
    config.interAfterRewardTime = 0;
    config.rewardReplaceInterCount = 2;
    AdManager& m = Make(config);
    sdk->alwaysReady = true;
    Ready(true, true, false);
    int closed = 0;
    for (int i = 0; i < 6; ++i) {
        // The clock must move on every round even with an interval of 0: the comparison is strict,
        // so a request in the same second as the last close would be refused.
        At(10 + i);
        m.ShowInterstitialAds([&] { ++closed; });
        const std::string shown = sdk->Shows().back();
        if (shown == "Rewarded") {
            sdk->FireReward();
            sdk->FireHidden(AdsType::Rewarded);
        } else {
            sdk->FireHidden(AdsType::Interstitial);
        }
    }
    EXPECT_THAT(sdk->Shows(), ElementsAre("Interstitial", "Interstitial", "Rewarded", "Interstitial",
                                          "Interstitial", "Rewarded"));
    EXPECT_EQ(closed, 6) << "an earned rewarded replacement runs the callback";
    EXPECT_EQ(m.interCount, 0);
}

// The player did not ask for the replacement: leaving it early must not
// strand the panel that wanted an interstitial, but it earns nothing either.
TEST_F(AdManagerTest, RewardedReplacementLeftEarlyStillLetsTheGameGoOn) {
    AdsConfig config = GameConfig();
    config.interAdsIntervalTime = 0;
    config.rewardReplaceInterCount = 0;
    AdManager& m = Make(config);
    Ready(true, true, false);
    int closed = 0;
    At(1);
    m.ShowInterstitialAds([&] { ++closed; });
    EXPECT_THAT(sdk->Shows(), ElementsAre("Rewarded"));
    // Closing two seconds after the start keeps the two moments apart, so the check on
    // lastTimeShowInter can tell which of them was stamped.
    At(3);
    sdk->FireHidden(AdsType::Rewarded);
    EXPECT_EQ(closed, 1) << "the follow-up runs once, without the reward";
    EXPECT_EQ(m.lastTimeShowInter, ServiceTest::START.AddSeconds(1)) << "set when the replacement started";
    EXPECT_EQ(m.nextInterTime, config.interAdsIntervalTime) << "no reward, no after-reward pause";

    Ready(true, true, false);
    // Four seconds after the stamp at 1 s. This request passes only because the early exit imposed
    // no after-reward pause, which is 30 s in these settings.
    At(5);
    m.ShowInterstitialAds([&] { ++closed; });
    ASSERT_THAT(sdk->Shows(), ElementsAre("Rewarded", "Rewarded"));
    sdk->FireReward();
    sdk->FireHidden(AdsType::Rewarded);
    EXPECT_EQ(closed, 2) << "watched to the end it runs once too";
}

// With a count of 0 the threshold is already met at interCount 0, so the first request goes for a
// rewarded. The replacement is a preference and not a condition: if no rewarded is ready, the
// player gets the interstitial.
TEST_F(AdManagerTest, ReplaceCountZeroTriesRewardedFirst) {
    AdsConfig config = GameConfig();
    config.interAdsIntervalTime = 0;
    config.rewardReplaceInterCount = 0;
    AdManager& m = Make(config);
    Ready(true, false, false);
    At(1);
    m.ShowInterstitialAds({});
    EXPECT_THAT(sdk->Shows(), ElementsAre("Interstitial")) << "no rewarded ready: the interstitial";
    sdk->FireHidden(AdsType::Interstitial);
    Ready(true, true, false);
    At(2);
    m.ShowInterstitialAds({});
    EXPECT_THAT(sdk->Shows(), ElementsAre("Interstitial", "Rewarded"));
}

// The after-reward time replaces the normal interval whether it is shorter (30 against 60) or
// longer (30 against 10). With the close at 100, a request at 130 is exactly 30 s later and
// refused, while one at 130.1 passes.
TEST_F(AdManagerTest, EarnedRewardImposesItsOwnPause) {
    struct Case {
        float interval;
        double allowedAfter; // seconds after the rewarded close
    };
    for (const Case c : {Case{60, 30}, Case{10, 30}}) {
        SCOPED_TRACE(c.interval);
        // Each case needs a manager of its own. After the reset, Make builds a new one with a new
        // fake, so Shows() starts empty again; the clock goes back to 0 first so that the start
        // step stamps START.
        engine::Engine::Instance().Reset();
        At(0);
        AdsConfig config = GameConfig();
        config.interAdsIntervalTime = c.interval;
        AdManager& m = Make(config);
        Ready(true, true, false);
        At(100);
        int rewarded = 0;
        ASSERT_TRUE(m.ShowRewardedVideo([&] { ++rewarded; }));
        sdk->FireReward();
        sdk->FireHidden(AdsType::Rewarded);
        EXPECT_EQ(rewarded, 1);
        EXPECT_EQ(m.nextInterTime, 30.0f);

        At(100 + c.allowedAfter);
        m.ShowInterstitialAds({});
        EXPECT_THAT(sdk->Shows(), ElementsAre("Rewarded"));
        At(100 + c.allowedAfter + 0.1);
        m.ShowInterstitialAds({});
        EXPECT_THAT(sdk->Shows(), ElementsAre("Rewarded", "Interstitial"));
    }
}

// Hiding without FireReward means the player left early: the second callback runs instead of the
// first. The close comes at 55, so a wrongly moved stamp would show: 60.5 is more than 60 s after
// START but only 5.5 s after that close.
TEST_F(AdManagerTest, RewardLeftEarlyLeavesThePacingAlone) {
    AdManager& m = Make(GameConfig());
    Ready(true, true, false);
    At(50);
    int rewarded = 0;
    int skipped = 0;
    ASSERT_TRUE(m.ShowRewardedVideo([&] { ++rewarded; }, [&] { ++skipped; }));
    At(55);
    sdk->FireHidden(AdsType::Rewarded);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(m.nextInterTime, 60.0f);
    EXPECT_EQ(m.lastTimeShowInter, ServiceTest::START);
    EXPECT_THAT(Kinds(closes.records), ElementsAre(AdsType::Rewarded));
    At(60.5);
    m.ShowInterstitialAds({});
    EXPECT_THAT(sdk->Shows(), ElementsAre("Rewarded", "Interstitial"));
}

TEST_F(AdManagerTest, EarnedRewardResetsPacingBeforeTheCallbackAndClosesAfter) {
    AdManager& m = Make(GameConfig());
    Ready(false, true, false);
    At(5);
    // Start values the callback could not record itself, so the checks below also fail if it never
    // runs.
    float pauseSeenByCallback = -1;
    std::size_t closesSeenByCallback = 99;
    ASSERT_TRUE(m.ShowRewardedVideo([&] {
        pauseSeenByCallback = m.nextInterTime;
        closesSeenByCallback = closes.records.size();
    }));
    EXPECT_THAT(Kinds(starts.records), ElementsAre(AdsType::Rewarded));
    EXPECT_TRUE(m.isInterOrRewardShowing);
    // The reward is reported before the close, and the manager acts on the close in a fixed order:
    // new pacing, then the callback, then the close event. Game code in the callback therefore
    // sees the 30 s pause already set and no close recorded yet.
    sdk->FireReward();
    sdk->FireHidden(AdsType::Rewarded);
    EXPECT_EQ(pauseSeenByCallback, 30.0f);
    EXPECT_EQ(closesSeenByCallback, 0u);
    EXPECT_THAT(Kinds(closes.records), ElementsAre(AdsType::Rewarded));
    EXPECT_FALSE(m.isInterOrRewardShowing);
}

TEST_F(AdManagerTest, RewardedFallsBackToAnInterstitialThatGrantsOnClose) {
    AdManager& m = Make(GameConfig());
    Ready(true, false, false);
    At(1); // far inside the interstitial interval: the fallback ignores it
    int rewarded = 0;
    EXPECT_TRUE(m.ShowRewardedVideo([&] { ++rewarded; }));
    EXPECT_THAT(sdk->Shows(), ElementsAre("Interstitial"));
    EXPECT_EQ(m.interCount, 0);
    EXPECT_EQ(rewarded, 0);
    At(20);
    sdk->FireHidden(AdsType::Interstitial);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(m.lastTimeShowInter, ServiceTest::START.AddSeconds(20));
    EXPECT_EQ(m.nextInterTime, 60.0f);
}

// A false result means nothing was shown. The skip callback, if given, has then already run, so a
// caller should not handle the refusal a second time. The last part has an interstitial ready but
// the fallback switched off, and the request is still refused.
TEST_F(AdManagerTest, RewardedWithNothingReadyReturnsFalse) {
    AdManager& m = Make(GameConfig());
    Ready(false, false, false);
    int rewarded = 0;
    EXPECT_FALSE(m.ShowRewardedVideo([&] { ++rewarded; }));
    int skipped = 0;
    EXPECT_FALSE(m.ShowRewardedVideo([&] { ++rewarded; }, [&] { ++skipped; }));
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(skipped, 1);

    AdsConfig noFallback = GameConfig();
    noFallback.isShowInterWhenNoReward = false;
    m.SetAdsConfig(noFallback);
    Ready(true, false, false);
    EXPECT_FALSE(m.ShowRewardedVideo([&] { ++rewarded; }));
    EXPECT_THAT(sdk->Shows(), IsEmpty());
}

// Closing a full-screen advertisement can look to the game like a return from the background. An
// app-open is ready here and would otherwise follow at once; the mark uses up that return instead.
TEST_F(AdManagerTest, ReturnWhileOurAdIsShowingOnlyClearsTheMark) {
    AdManager& m = Make(GameConfig());
    Ready(true, false, true);
    At(61);
    m.ShowInterstitialAds({});
    ASSERT_TRUE(m.isInterOrRewardShowing);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    EXPECT_FALSE(m.isInterOrRewardShowing);
    EXPECT_THAT(sdk->Shows(), ElementsAre("Interstitial"));
}

// The interval runs from the last return that showed an app-open. The one at 100 sets
// lastTimePause; returns at 130 and 159.9 are 30 s and 59.9 s later and show nothing, and the one
// at 160 passes. Exactly 60 s is enough here, unlike the strict comparison for interstitials. The
// third app-open is left open, hence three starts and two closes.
TEST_F(AdManagerTest, TwoReturnsWithinTheIntervalShowOneAppOpen) {
    AdManager& m = Make(GameConfig());
    Ready(false, false, true);
    sdk->alwaysReady = true;
    // The start-up app-open does not count for the interval.
    EXPECT_TRUE(m.ShowAppOpenAds(false, {}));
    sdk->FireHidden(AdsType::AppOpen);
    At(100);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(m.lastTimePause, ServiceTest::START.AddSeconds(100));
    sdk->FireHidden(AdsType::AppOpen);
    At(130);
    engine::Application::NotifyPause(false);
    At(159.9);
    engine::Application::NotifyPause(false);
    EXPECT_THAT(sdk->Shows(), ElementsAre("AppOpen", "AppOpen"));
    At(160);
    engine::Application::NotifyPause(false);
    EXPECT_THAT(sdk->Shows(), ElementsAre("AppOpen", "AppOpen", "AppOpen"));
    EXPECT_THAT(Kinds(starts.records), ElementsAre(AdsType::AppOpen, AdsType::AppOpen, AdsType::AppOpen));
    EXPECT_THAT(Kinds(closes.records), ElementsAre(AdsType::AppOpen, AdsType::AppOpen));
    EXPECT_FALSE(m.isInterOrRewardShowing) << "app-open advertisements do not set the mark";
}

// The three outcomes differ in what the caller hears: switched off gives false and no callback,
// nothing ready gives false with the callback at once, and a shown one gives true with the
// callback at its close. A caller that waits for the callback must handle the first case through
// the return value.
TEST_F(AdManagerTest, AppOpenRequestsFollowTheirSwitches) {
    AdsConfig off = GameConfig();
    off.shouldShowAppOpen = false;
    AdManager& m = Make(off);
    Ready(false, false, true);
    int closed = 0;
    EXPECT_FALSE(m.ShowAppOpenAds(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 0) << "switched off: no callback";
    m.SetShouldShowAppOpen(true);
    Ready(false, false, false);
    EXPECT_FALSE(m.ShowAppOpenAds(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 1) << "nothing ready: the callback at once";
    Ready(false, false, true);
    EXPECT_TRUE(m.ShowAppOpenAds(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    sdk->FireHidden(AdsType::AppOpen);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(env.log->Contains("Applovin Open App Ads Closed"));
}

TEST_F(AdManagerTest, FakeModeGrantsAtOnceWithoutTheNetwork) {
    // Set before Make because the manager applies the override during set-up, where it wins over
    // the authored false.
    AdManager::SetFakeAdsOverride(true);
    AdManager& m = Make(GameConfig(), /*fake=*/false);
    EXPECT_TRUE(m.isFakeAds);
    // Everything is ready and the clock is far past the intervals, so the empty Shows() below can
    // only come from fake mode and not from a refusal.
    Ready(true, true, true);
    At(500);
    int calls = 0;
    EXPECT_TRUE(m.ShowRewardedVideo([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    m.ShowInterstitialAds([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(m.ShowAppOpenAds(false, [&] { ++calls; }));
    EXPECT_EQ(calls, 3);
    EXPECT_THAT(sdk->Shows(), IsEmpty());
    m.ShowBanner(BannerPos::Bottom);
    EXPECT_EQ(sdk->Count("banner show"), 1) << "banners still go to the network";
    m.SetAdsConfig(GameConfig());
    EXPECT_TRUE(m.isFakeAds) << "SetAdsConfig applies the switch again";
}

// With the override left at nullopt the component's own flag decides. Nothing was marked ready,
// yet the reward is granted.
TEST_F(AdManagerTest, AuthoredFakeModeWithoutOverride) {
    AdManager& m = Make(GameConfig(), /*fake=*/true);
    int calls = 0;
    EXPECT_TRUE(m.ShowRewardedVideo([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
}

// Not every position reaches the network: three show requests give two calls, and two hide
// requests give one. Switching the banner off hides it at once, and switching it on again shows it
// without a new ShowBanner call.
TEST_F(AdManagerTest, BannerRequests) {
    AdManager& m = Make(GameConfig());
    m.ShowBanner(BannerPos::Bottom);
    m.ShowBanner(BannerPos::Top);
    m.ShowBanner(BannerPos::Left);
    m.HideBanner(BannerPos::Right);
    m.HideBanner(BannerPos::Bottom);
    EXPECT_EQ(sdk->Count("banner show"), 2);
    EXPECT_EQ(sdk->Count("banner hide"), 1);
    m.SetShouldShowBanner(false);
    EXPECT_EQ(sdk->Count("banner hide"), 2);
    m.ShowBanner(BannerPos::Bottom);
    EXPECT_EQ(sdk->Count("banner show"), 2) << "banner not allowed";
    m.SetShouldShowBanner(true);
    EXPECT_EQ(sdk->Count("banner show"), 3);
}

// Three frames give three load requests for the rewarded, because a kind that is still not ready
// is asked for on each check. The rewarded has no switch among the three turned off here.
TEST_F(AdManagerTest, LoadCheckRunsEveryFrameAndFollowsSwitchesAndConnection) {
    AdsConfig config = GameConfig();
    config.shouldShowInter = false;
    config.isShowInterWhenNoReward = false;
    config.shouldShowAppOpen = false;
    Make(config);
    sdk->journal.clear();
    TickFrames(3);
    EXPECT_EQ(sdk->Count("load Rewarded"), 3);
    EXPECT_EQ(sdk->Count("load Interstitial"), 0);
    EXPECT_EQ(sdk->Count("load AppOpen"), 0);

    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    sdk->journal.clear();
    TickFrames(3);
    EXPECT_THAT(sdk->journal, IsEmpty());
    // The connection returns before the last check, so the empty journal there is due to the
    // rewarded being ready and not to the missing network.
    engine::Application::internetReachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    sdk->ready[AdsType::Rewarded] = true;
    TickFrames(1);
    EXPECT_THAT(sdk->journal, IsEmpty()) << "ready kinds are not loaded again";
}

TEST_F(AdManagerTest, LoadCheckPeriodUsesRealTime) {
    AdsConfig config = GameConfig();
    config.checkLoadAdsInterval = 0.5f;
    AdManager& m = Make(config);
    m.SetAdsConfig(config);
    sdk->journal.clear();
    // Scaled time stands still from here, so a timer based on it would give no loads at all. The
    // 60 frames cover two periods of 0.5 s. The scale is global and is restored before the checks.
    engine::Time::timeScale = 0.0f; // a frozen game still checks
    TickFrames(60);
    engine::Time::timeScale = 1.0f;
    EXPECT_EQ(sdk->Count("load Rewarded"), 2);
    EXPECT_EQ(sdk->Count("load Interstitial"), 2);
    EXPECT_TRUE(env.log->Contains("Applovin Load Inter"));
}

TEST_F(AdManagerTest, EmptyAppOpenUnitIsNeverLoaded) {
    IAdsModule::UnitIds ids = Ids("a");
    ids[AdsType::AppOpen] = "";
    AdManager& m = Make(GameConfig(), false, ids);
    sdk->FireInitialized(); // asks once for the empty unit, which the network refuses
    // Drops the requests made at initialisation, so the counts below belong to the five frames
    // alone. The five rewarded loads prove that the check did run while it passed over the
    // app-open.
    sdk->journal.clear();
    TickFrames(5);
    EXPECT_EQ(sdk->Count("load AppOpen"), 0) << "the load check skips an empty unit";
    EXPECT_EQ(sdk->Count("load Rewarded"), 5);
    int closed = 0;
    EXPECT_FALSE(m.ShowAppOpenAds(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
}

// A failed display must release the caller just as a close does, or the game would wait forever.
// The interstitial's callback runs as usual, while a failed rewarded counts as skipped and grants
// nothing. Both still send a close event.
TEST_F(AdManagerTest, DisplayFailuresCountAsCloses) {
    AdManager& m = Make(GameConfig());
    Ready(true, true, false);
    At(61);
    int interClosed = 0;
    m.ShowInterstitialAds([&] { ++interClosed; });
    sdk->FireDisplayFailed(AdsType::Interstitial);
    EXPECT_EQ(interClosed, 1);
    EXPECT_TRUE(env.log->Contains("OnInterstitial Failed To Displayed"));
    int rewarded = 0;
    int skipped = 0;
    ASSERT_TRUE(m.ShowRewardedVideo([&] { ++rewarded; }, [&] { ++skipped; }));
    sdk->FireDisplayFailed(AdsType::Rewarded);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(env.log->Contains("OnRewardedAd Failed To Display"));
    EXPECT_THAT(Kinds(closes.records), ElementsAre(AdsType::Interstitial, AdsType::Rewarded));
}

TEST_F(AdManagerTest, ShowLinesAreWrittenForRefusedRequestsToo) {
    AdManager& m = Make(GameConfig());
    Ready(false, false, false);
    // Past the 60 s interval, so the interstitial is refused for want of an advertisement and not
    // for its timing. The log line is written before that is known; a start event, not the line,
    // tells that something was shown.
    At(61);
    m.ShowInterstitialAds({});
    m.ShowRewardedVideo({});
    m.ShowAppOpenAds(false, {});
    EXPECT_TRUE(env.log->Contains("Show Inter"));
    EXPECT_TRUE(env.log->Contains("Show Reward"));
    EXPECT_TRUE(env.log->Contains("Show App Open"));
    EXPECT_THAT(starts.records, IsEmpty());
}

TEST_F(AdManagerTest, NetworkNotificationsAreLogged) {
    Make(GameConfig());
    sdk->FireLoaded(AdsType::Interstitial, "a-inter");
    sdk->FireLoadFailed(AdsType::Interstitial, "a-inter", "No fill");
    sdk->FireLoadFailed(AdsType::Rewarded, "a-rewarded", "No fill");
    sdk->FireLoaded(AdsType::AppOpen, "a-appopen");
    EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, "OnInterstitial Loaded a-inter"), 1);
    EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, "OnInterstitial Failed a-inter : No fill"), 1);
    EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, "OnRewardedAdFailedEvent"), 1);
    EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, "On AppOpen Ads Loaded a-appopen"), 1);
}

TEST_F(AdManagerTest, RevenueReportsBecomeBusEvents) {
    Make(GameConfig());
    // Local, because no other test looks at revenue. It must exist before the reports are fired.
    EventRecorder<AdsRevPaidEvent> paid;
    sdk->FireRevenue(AdsType::Rewarded, "a-rewarded", 0.012);
    sdk->FireRevenue(AdsType::Banner, "a-banner", 0.0003);
    // MRec has no entry in the id tables, yet its revenue is still passed on: the event carries
    // the id from the report.
    sdk->FireRevenue(AdsType::MRec, "a-mrec", 0.001);
    ASSERT_EQ(paid.records.size(), 3u);
    const AdsRevPaidEvent& e = paid.records[0];
    EXPECT_EQ(e.adPlatform, "AppLovin");
    EXPECT_EQ(e.adSource, "FakeNet");
    EXPECT_EQ(e.currency, "USD");
    EXPECT_EQ(e.adFormat, "REWARDED");
    EXPECT_EQ(e.adUnitId, "a-rewarded");
    EXPECT_DOUBLE_EQ(e.value, 0.012);
    EXPECT_EQ(paid.records[1].adFormat, "BANNER");
    EXPECT_EQ(paid.records[2].adFormat, "MREC");
}

// The manager builds no module for this network type, so sdk stays null and Ready must not be
// called. Each request still has to end properly: the skip and close callbacks run at once, and
// the banner call does nothing harmful. Make is bypassed because it does not set the module type.
TEST_F(AdManagerTest, WithoutAModuleRewardedRequestsAreSkipped) {
    engine::Resources::RegisterTemplate({"AdManger", [](engine::SceneObject& root) {
                                             root.AddComponent<AdManager>().adsNetworkConfig.adsModule =
                                                 AdsModuleType::YodoAds;
                                         }});
    AdManager& m = AdManager::Instance();
    TickFrames(2);
    EXPECT_EQ(m.adsModule(), nullptr);
    int skipped = 0;
    EXPECT_FALSE(m.ShowRewardedVideo({}, [&] { ++skipped; }));
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(env.log->Contains("<color=cyan>=>applovinModule is null</color>"));
    int closed = 0;
    m.ShowInterstitialAds([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    m.ShowBanner(BannerPos::Bottom);
    EXPECT_FALSE(m.IsRewardedVideoLoaded());
}

TEST(ApplovinModuleTest, BannerPositionsMapToTheNetwork) {
    EXPECT_EQ(ApplovinModule::ToMaxPosition(BannerPos::Top), MaxBannerPosition::TopCenter);
    EXPECT_EQ(ApplovinModule::ToMaxPosition(BannerPos::Bottom), MaxBannerPosition::BottomCenter);
    EXPECT_EQ(ApplovinModule::ToMaxPosition(BannerPos::Left), MaxBannerPosition::CenterLeft);
    EXPECT_EQ(ApplovinModule::ToMaxPosition(BannerPos::Right), MaxBannerPosition::CenterRight);
    // 9 is outside the named positions and falls back to the bottom, so a bad stored value still
    // gives a usable banner place.
    EXPECT_EQ(ApplovinModule::ToMaxPosition(static_cast<BannerPos>(9)), MaxBannerPosition::BottomCenter);
}

} // namespace
