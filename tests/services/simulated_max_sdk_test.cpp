/*
 * Checks the simulated ad network by ticking fixed 1/60 s frames and reading what it reports. The
 * fixture uses short, round timings and writes each watched notification as a line of text into a
 * journal, so a test can compare the exact order of events. The usual path is start-up, loads, a
 * show, and enough frames for the countdown; the helpers for the first two empty the journal
 * afterwards. Notifications are delivered in later frames, so a tick comes between a call and its
 * check. Headless mode decides whether a finished overlay closes itself or waits.
 */
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "services/service_test_support.hpp"

#include "engine/application.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/ads/sdk/ad_overlay_layout.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Zelmar::Ads;
using servicetest::TickFrames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The times are whole numbers of frames: start-up 30, a load 60, an interstitial 120, a rewarded
// one 180. Fields not set here keep their own defaults, among them the app-open revenue that one
// test expects as 0.001500.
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
    // Some tests switch to windowed mode, and the flag is static, so it is put back for the tests
    // that follow.
    ~SimulatedMaxSdkTest() override { engine::Application::isHeadless = true; }

    // The lambdas outlive this call, so kind is captured by copy, while the captured this gives
    // them the fixture's journal. std::to_string prints a double with six decimals, so a revenue
    // of 0.002 is journalled as 0.002000.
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
        // The start-up delay of 0.5 s is 30 frames; one more absorbs the rounding of adding up
        // 1/60 as a float.
        TickFrames(31);
        ASSERT_TRUE(sdk.IsInitialized());
        journal.clear();
    }
    // Call Initialise() first, since a load asked for earlier waits for start-up. The three loads
    // run side by side, so 61 frames cover the 1 s delay of all of them.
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
    // 29 frames are 0.483 s, just short of the delay, and 31 are 0.517 s. The 30 after that show
    // that the notification is not repeated.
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
    EXPECT_TRUE(env.log->Contains("Simulated ad network: no SDK key")) << "the simulator names itself, not a vendor";
}

TEST_F(SimulatedMaxSdkTest, LoadsSucceedAfterTheDelayWhenOnline) {
    Initialise();
    sdk.LoadInterstitial("i");
    sdk.LoadInterstitial("i"); // one in flight per unit
    // 54 frames are 0.9 s and 62 are 1.03 s, on either side of the 1 s load. The second request
    // adds no second notification.
    TickFrames(54);
    EXPECT_FALSE(sdk.IsInterstitialReady("i"));
    TickFrames(8);
    EXPECT_TRUE(sdk.IsInterstitialReady("i"));
    EXPECT_THAT(journal, ElementsAre("inter loaded"));
}

TEST_F(SimulatedMaxSdkTest, LoadsBeforeInitialisationWaitForIt) {
    sdk.LoadRewardedAd("r");
    sdk.InitializeSdk();
    // Room for start-up and then a full load, one after the other; the request made early is kept
    // rather than refused.
    TickFrames(31 + 61);
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));
    EXPECT_THAT(journal, ElementsAre("initialised", "rewarded loaded"));
}

TEST_F(SimulatedMaxSdkTest, LoadsFailWithoutInternet) {
    Initialise();
    sdk.LoadAppOpenAd("o");
    // The connection goes away after the load was asked for, so this shows that reachability
    // counts when the load completes.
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
    // A reference to the live state, so the later checks see the countdown move without asking
    // again.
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
    // 122 frames in all, past the 2 s of the interstitial; headless, there is no player to press
    // the close, so the overlay goes by itself.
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
    EXPECT_TRUE(sdk.Overlay().skipAvailable) << "a rewarded advertisement may be left early";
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
    // Four more seconds run past the point where the 3 s reward would have fallen, so a reward
    // that was still pending would show.
    TickFrames(60 * 4);
    EXPECT_THAT(journal,
                ElementsAre("rewarded displayed", "rewarded revenue REWARDED 0.010000", "rewarded hidden"));
}

TEST_F(SimulatedMaxSdkTest, ShowingWhatIsNotThereFailsToDisplay) {
    Initialise();
    // Nothing is loaded yet, which gives -24; further down, -23 is the answer while another
    // advertisement is on screen.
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
    // 125 frames are 2.08 s, so an interval of 1 s pays twice. Hidden, the same banner must earn
    // nothing over the next 2 s.
    TickFrames(125);
    EXPECT_THAT(journal, ElementsAre("banner revenue BANNER 0.000100", "banner revenue BANNER 0.000100"));
    sdk.HideBanner("b");
    EXPECT_FALSE(sdk.Banner().visible);
    TickFrames(120);
    EXPECT_EQ(journal.size(), 2u);
}

// Windowed, so the countdown's end is not also the close.
TEST_F(SimulatedMaxSdkTest, RewardedCountsDownToItsRewardAndOnlyThenOffersTheClose) {
    engine::Application::isHeadless = false;
    Initialise();
    LoadAll();
    sdk.ShowRewardedAd("r");
    const AdOverlayState& o = sdk.Overlay();
    // At the start of the passes 3, 2 and 1 seconds remain; the tolerance of 0.05 s is three
    // frames. Until the reward, leaving is offered as a skip and not as a close.
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        EXPECT_NEAR(o.remainingSeconds, 3.0f - static_cast<float>(second), 0.05f);
        EXPECT_FALSE(o.closeAvailable);
        EXPECT_FALSE(o.rewardEarned);
        EXPECT_TRUE(o.skipAvailable);
        TickFrames(60);
    }
    TickFrames(3);
    EXPECT_EQ(o.remainingSeconds, 0.0f);
    EXPECT_TRUE(o.rewardEarned);
    EXPECT_TRUE(o.closeAvailable);
    EXPECT_FALSE(o.skipAvailable) << "past the reward the button closes";
    EXPECT_TRUE(o.visible) << "a window waits for the player";
    EXPECT_TRUE(sdk.CloseOverlay());
    TickFrames(1);
    EXPECT_THAT(journal, ElementsAre("rewarded displayed", "rewarded revenue REWARDED 0.010000",
                                     "rewarded reward", "rewarded hidden"));

    SimulatedNetworkSettings strict = Fast();
    strict.rewardedSkippable = false;
    SimulatedMaxSdk unskippable(strict);
    unskippable.SetSdkKey("key");
    unskippable.InitializeSdk();
    TickFrames(31);
    unskippable.LoadRewardedAd("r");
    TickFrames(61);
    unskippable.ShowRewardedAd("r");
    EXPECT_FALSE(unskippable.Overlay().skipAvailable);
    EXPECT_FALSE(unskippable.CloseOverlay());
}

// Loads that complete fail or find no fill at the authored rates, drawn from
// the network's own seeded generator.
TEST_F(SimulatedMaxSdkTest, LoadsFailAndGoUnfilledAtTheAuthoredRatesRepeatablyForASeed) {
    Initialise();
    // Runs 200 loads on a new network and returns one letter for each: L loaded, N no fill (code
    // 204), F any other failure. The delays are zero and three frames follow each step, so a
    // result is in before the next load; a unit has just one load in flight at a time.
    auto outcomes = [](float fillRate, float loadFailureRate, uint32_t seed) {
        SimulatedNetworkSettings s = Fast();
        s.initDelaySeconds = 0.0f;
        s.loadDelaySeconds = 0.0f;
        s.interstitialSeconds = 0.0f;
        s.fillRate = fillRate;
        s.loadFailureRate = loadFailureRate;
        s.seed = seed;
        SimulatedMaxSdk net(s);
        std::string seen;
        net.Callbacks().Interstitial.OnAdLoadedEvent.Add(
            [&seen](const std::string&, const MaxAdInfo&) { seen += 'L'; });
        net.Callbacks().Interstitial.OnAdLoadFailedEvent.Add(
            [&seen](const std::string&, const MaxErrorInfo& e) { seen += e.code == 204 ? 'N' : 'F'; });
        net.SetSdkKey("key");
        net.InitializeSdk();
        TickFrames(3);
        for (int i = 0; i < 200; ++i) {
            net.LoadInterstitial("i");
            TickFrames(3);
            if (net.IsInterstitialReady("i")) {
                net.ShowInterstitial("i"); // used up, so the next load goes out
                TickFrames(3);             // and closed by itself headless
            }
        }
        return seen;
    };
    struct Case {
        float fill, failure;
        char only;
    };
    // Rates of 0 and 1 leave nothing to chance. The last case also shows that a failure rate of 1
    // beats a full fill rate.
    for (const Case& c : {Case{1.0f, 0.0f, 'L'}, Case{0.0f, 0.0f, 'N'}, Case{1.0f, 1.0f, 'F'}}) {
        SCOPED_TRACE(std::string(1, c.only));
        const std::string seen = outcomes(c.fill, c.failure, 7);
        ASSERT_EQ(seen.size(), 200u);
        EXPECT_EQ(seen.find_first_not_of(c.only), std::string::npos) << seen;
    }
    // Of 200 loads, about 200 * 0.2 = 40 should fail, and half of the other 160, about 80, should
    // load. The bounds are wide around these figures, and the fixed seed keeps the result the same
    // from run to run.
    const std::string mixed = outcomes(0.5f, 0.2f, 7);
    ASSERT_EQ(mixed.size(), 200u);
    const auto count = [&mixed](char k) { return std::count(mixed.begin(), mixed.end(), k); };
    EXPECT_GT(count('F'), 20);
    EXPECT_LT(count('F'), 65);
    EXPECT_GT(count('L'), 55);
    EXPECT_LT(count('L'), 105);
    EXPECT_EQ(outcomes(0.5f, 0.2f, 7), mixed) << "the same seed meets the same failures";
    EXPECT_NE(outcomes(0.5f, 0.2f, 8), mixed);
}

// A button fills the screen under the advertisement; nothing may reach it.
TEST_F(SimulatedMaxSdkTest, TheOverlayTakesEveryTapAndKeyWhileItShows) {
    engine::Application::isHeadless = false;
    engine::SceneObject* canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::SceneObject* under = engine::SceneObject::CreateWith<engine::RectTransform>("Under", &canvas->transform());
    static_cast<engine::RectTransform&>(under->transform()).SetSizeDelta({4000.0f, 4000.0f});
    under->AddComponent<engine::Image>();
    int clicks = 0;
    under->AddComponent<engine::Button>().onClick.Add([&clicks] { ++clicks; });
    // Press and release fall in separate frames, so the input system sees both changes.
    auto tap = [](engine::Vector2 at) {
        engine::InputDevices::SetPointerPosition(at);
        engine::InputDevices::SetPointerPressed(true);
        TickFrames(1);
        engine::InputDevices::SetPointerPressed(false);
        TickFrames(1);
    };
    const auto close = AdOverlayLayout::CloseButton(static_cast<float>(engine::Screen::width()),
                                                    static_cast<float>(engine::Screen::height()));
    const engine::Vector2 onClose{(close.x0 + close.x1) * 0.5f, (close.y0 + close.y1) * 0.5f};
    const engine::Vector2 centre{540.0f, 960.0f};
    Initialise();
    LoadAll();
    // Shows that the button can be hit at all; without it, an unchanged count later would prove
    // nothing.
    tap(centre);
    ASSERT_EQ(clicks, 1) << "the button works before the advertisement";

    sdk.ShowInterstitial("i");
    TickFrames(1);
    journal.clear();
    tap(centre);
    tap(onClose); // the close does not work yet
    engine::InputDevices::Press("<Keyboard>/escape");
    TickFrames(1);
    engine::InputDevices::Release("<Keyboard>/escape");
    TickFrames(1);
    EXPECT_TRUE(sdk.Overlay().visible);
    EXPECT_EQ(clicks, 1);
    // Just the tap in the middle counts as a click; the one on the close button gives nothing
    // while the countdown runs, and neither does the key.
    EXPECT_THAT(journal, ElementsAre("inter clicked"));

    TickFrames(120);
    ASSERT_TRUE(sdk.Overlay().closeAvailable);
    tap(onClose);
    EXPECT_FALSE(sdk.Overlay().visible);
    EXPECT_EQ(clicks, 1) << "the closing tap stays with the advertisement";
    EXPECT_EQ(engine::InputSystem::Instance().capture(), nullptr);
    tap(centre);
    EXPECT_EQ(clicks, 2) << "the game has its input back";

    sdk.ShowAppOpenAd("o");
    // The app-open advertisement comes from LoadAll() and is still ready, as only the interstitial
    // was used up. 61 frames finish its 1 s countdown, and from then on the key is accepted.
    TickFrames(61);
    engine::InputDevices::Press("<Keyboard>/escape");
    TickFrames(1);
    EXPECT_FALSE(sdk.Overlay().visible) << "the back key closes a finished advertisement";
    engine::InputDevices::Release("<Keyboard>/escape");
    TickFrames(1);
}

TEST_F(SimulatedMaxSdkTest, CurrentIsTheLiveInstance) {
    EXPECT_EQ(SimulatedMaxSdk::Current(), &sdk);
    {
        SimulatedMaxSdk other(Fast());
        // The network built last is the current one. When it goes, the pointer becomes null and
        // does not return to the older sdk, which is still alive.
        EXPECT_EQ(SimulatedMaxSdk::Current(), &other);
    }
    EXPECT_EQ(SimulatedMaxSdk::Current(), nullptr);
}

} // namespace
