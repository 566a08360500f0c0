#include "end_panels_fixture.hpp"

#include "services/fake_max_sdk.hpp"

#include "services/ads/applovin_module.hpp"

#include "engine/input/input_devices.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RevivePanelTest : public endpanels::EndPanelsTest {
protected:
    // Chapter 2's first level, the last heart lost: the revive is offered.
    void LoseLastHeart() {
        Play(2, 0);
        boosters->OnSkipClicked();
        Controller().AddScore();
        for (int i = 0; i < GameController::START_HP; ++i) {
            AfterGrace();
            Manager().EndGame();
        }
        ASSERT_EQ(Count("ReviveEvent"), 1);
    }
    void OpenAfterFourSeconds() {
        // The last heart's flash slows the game to a tenth for 0.75 real
        // seconds, so the 4 seconds of game time last about 4.7 real ones.
        Seconds(4.5f);
        EXPECT_FALSE(revive->IsVisible());
        Seconds(0.25f);
        ASSERT_TRUE(revive->IsVisible());
    }
    void PressKey(const char* path) {
        engine::InputDevices::Press(path);
        Frames(1);
        engine::InputDevices::Release(path);
        Frames(1);
    }
    // The seconds shown, each change once, over `seconds` of frames.
    std::vector<std::string> Shown(float seconds) {
        std::vector<std::string> seen{TextOf(revive->cdTxt)};
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (TextOf(revive->cdTxt) != seen.back()) {
                seen.push_back(TextOf(revive->cdTxt));
            }
        }
        return seen;
    }
};

TEST_F(RevivePanelTest, LeftAloneItCountsFiveToZeroThenEndsTheLevelOnceAndTheLosePanelFollows) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
    EXPECT_EQ(TextOf(revive->cdTxt), "5");
    EXPECT_EQ(revive->time, 5);
    const std::vector<std::string> shown = Shown(5.1f);
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_TRUE(revive->isCallEndGame);
    EXPECT_TRUE(Controller().isRevive);
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_TRUE(Tracked("lose level=2-0"));
    // The -1 report after 0 changes nothing.
    Seconds(1.0f);
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_EQ(revive->time, 0);
    EXPECT_EQ(TextOf(revive->cdTxt), "0");
    Seconds(2.8f); // 3 s of game time, the timeout's heart flash included
    EXPECT_TRUE(lose->IsVisible());
    EXPECT_EQ(TextOf(lose->countTxt), "1");
}

TEST_F(RevivePanelTest, AWatchedAdvertisementRevivesWithFullHeartsAndReportsIt) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
    Seconds(2.0f);
    EXPECT_EQ(revive->time, 3);
    WatchAds(true);
    revive->OnClickRevive();
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_TRUE(Controller().isRevive);
    EXPECT_FALSE(Controller().isEndGame);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP);
    EXPECT_EQ(Controller().score, 1);
    EXPECT_TRUE(Tracked("reward_completed ad_position=revive_reward"));
    Seconds(8.0f);
    EXPECT_EQ(Count("EndGameEvent"), 0);
    EXPECT_FALSE(lose->IsVisible());
}

// No advertisement to watch: the offer goes on counting and ends the level,
// so the player is never left at an offer that cannot be taken or left.
TEST_F(RevivePanelTest, WithNoAdvertisementReadyTheCountGoesOnAndTheLevelIsLost) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
    Seconds(1.0f);
    ASSERT_EQ(revive->time, 4);
    revive->OnClickRevive();
    EXPECT_TRUE(revive->IsVisible());
    EXPECT_TRUE(Controller().isRevive) << "the one offer of the level is spent";
    const std::vector<std::string> shown = Shown(4.1f);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_EQ(Count("EndGameEvent"), 1);
    Seconds(4.0f); // 3 s of game time, the timeout's heart flash included
    EXPECT_TRUE(lose->IsVisible());
}

// The way back from the offer, by key or controller, turns it down: the
// level is lost at once, once, and the lose panel follows as after a timeout.
TEST_F(RevivePanelTest, BackingOutByKeyTurnsTheOfferDownAtOnce) {
    Build();
    LoseLastHeart();
    // Before the offer shows, Esc leaves the level alone.
    PressKey("<Keyboard>/escape");
    EXPECT_EQ(Count("EndGameEvent"), 0);
    OpenAfterFourSeconds();
    Seconds(1.0f);
    ASSERT_EQ(revive->time, 4);
    PressKey("<Gamepad>/buttonEast");
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_TRUE(revive->isCallEndGame);
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_TRUE(Tracked("lose level=2-0"));
    // The stopped count ends nothing more.
    Seconds(5.0f);
    EXPECT_EQ(Count("EndGameEvent"), 1);
    EXPECT_TRUE(lose->IsVisible());
}

// A network the test drives: the rewarded advertisement is ready, and the
// test decides how the shown one ends.
class ReviveWithAdvertisementTest : public RevivePanelTest {
protected:
    void SetUp() override {
        Zelmar::Ads::ApplovinModule::SetSdkFactory([this] {
            auto made = std::make_unique<adstest::FakeMaxSdk>();
            sdk = made.get();
            return made;
        });
        RevivePanelTest::SetUp();
    }
    void TearDown() override {
        RevivePanelTest::TearDown();
        Zelmar::Ads::ApplovinModule::SetSdkFactory({});
    }
    void OpenWithAnAdvertisementReady() {
        Build();
        ASSERT_NE(sdk, nullptr);
        LoseLastHeart();
        OpenAfterFourSeconds();
        sdk->ready[Zelmar::Ads::AdsType::Rewarded] = true;
    }
    // Asks for the advertisement with 3 seconds left, lets it run a while,
    // then ends it without the reward: the offer counts on from 3 and loses.
    void EndWithoutTheReward(bool displayFails) {
        Seconds(2.0f);
        ASSERT_EQ(revive->time, 3);
        revive->OnClickRevive();
        ASSERT_EQ(sdk->Shows(), std::vector<std::string>{"Rewarded"});
        Seconds(8.0f); // watching
        EXPECT_TRUE(revive->IsVisible());
        EXPECT_EQ(revive->time, 3);
        EXPECT_EQ(Count("EndGameEvent"), 0);

        if (displayFails) {
            sdk->FireDisplayFailed(Zelmar::Ads::AdsType::Rewarded);
        } else {
            sdk->FireHidden(Zelmar::Ads::AdsType::Rewarded);
        }
        EXPECT_TRUE(revive->IsVisible()) << "back at the offer with the seconds that were left";
        const std::vector<std::string> shown = Shown(3.1f);
        EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
        EXPECT_FALSE(revive->IsVisible());
        EXPECT_EQ(Count("EndGameEvent"), 1);
        EXPECT_FALSE(Tracked("reward_completed ad_position=revive_reward"));
        Seconds(4.0f); // 3 s of game time, the timeout's heart flash included
        EXPECT_TRUE(lose->IsVisible());
    }

    adstest::FakeMaxSdk* sdk = nullptr;
};

TEST_F(ReviveWithAdvertisementTest, TheCountHoldsWhileTheAdvertisementShowsAndGoesOnWhenItIsLeft) {
    OpenWithAnAdvertisementReady();
    EndWithoutTheReward(false);
}

TEST_F(ReviveWithAdvertisementTest, AnAdvertisementThatFailsToDisplayLetsTheCountGoOn) {
    OpenWithAnAdvertisementReady();
    EndWithoutTheReward(true);
}

TEST_F(ReviveWithAdvertisementTest, AfterLeavingOneAdvertisementTheNextCanStillRevive) {
    OpenWithAnAdvertisementReady();
    revive->OnClickRevive();
    sdk->FireHidden(Zelmar::Ads::AdsType::Rewarded);
    Seconds(1.0f);
    EXPECT_EQ(revive->time, 4);
    sdk->ready[Zelmar::Ads::AdsType::Rewarded] = true;
    revive->OnClickRevive();
    sdk->FireReward();
    sdk->FireHidden(Zelmar::Ads::AdsType::Rewarded);
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_FALSE(Controller().isEndGame);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP);
    Seconds(8.0f);
    EXPECT_EQ(Count("EndGameEvent"), 0);
}

TEST_F(ReviveWithAdvertisementTest, ARevivePressedJustBeforeASecondEndsHoldsTheCountThroughTheAdvertisement) {
    OpenWithAnAdvertisementReady();
    // Pressed in the last frame of second 1: the scheduler's last update of
    // the cancelled count completes that second, which must not end the level.
    for (int i = 0; i < 300 && revive->time != 1; ++i) {
        Frames(1);
    }
    ASSERT_EQ(revive->time, 1);
    Frames(59);
    ASSERT_EQ(revive->time, 1);
    revive->OnClickRevive();
    Seconds(3.0f);
    EXPECT_TRUE(revive->IsVisible());
    EXPECT_EQ(Count("EndGameEvent"), 0);
    EXPECT_EQ(revive->time, 1);
    sdk->FireReward();
    sdk->FireHidden(Zelmar::Ads::AdsType::Rewarded);
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_FALSE(Controller().isEndGame);
}

TEST_F(RevivePanelTest, PressingReviveAtZeroDoesNothing) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
    Seconds(5.1f);
    ASSERT_EQ(revive->time, 0);
    WatchAds(true);
    revive->OnClickRevive();
    EXPECT_TRUE(Controller().isEndGame);
    EXPECT_FALSE(Tracked("reward_completed ad_position=revive_reward"));
}

TEST_F(RevivePanelTest, AfterTheOfferTheNextFatalHitEndsTheLevel) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
    WatchAds(true);
    revive->OnClickRevive();
    for (int i = 0; i < GameController::START_HP; ++i) {
        AfterGrace();
        Manager().EndGame();
    }
    EXPECT_EQ(Count("ReviveEvent"), 1);
    EXPECT_EQ(Count("EndGameEvent"), 1);
}

} // namespace
