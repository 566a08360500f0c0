#include "end_panels_fixture.hpp"

#include <gtest/gtest.h>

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

TEST_F(RevivePanelTest, AnUnwatchedAdvertisementStopsTheCountdownAndLeavesThePanelOpenForAnotherTry) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
    Seconds(1.0f);
    revive->OnClickRevive();
    Seconds(8.0f);
    EXPECT_TRUE(revive->IsVisible());
    EXPECT_EQ(TextOf(revive->cdTxt), "4");
    EXPECT_EQ(Count("EndGameEvent"), 0);
    EXPECT_TRUE(Controller().isRevive);

    WatchAds(true);
    revive->OnClickRevive();
    EXPECT_FALSE(revive->IsVisible());
    EXPECT_FALSE(Controller().isEndGame);
}

TEST_F(RevivePanelTest, ARevivePressedJustBeforeASecondEndsTheOfferForGood) {
    Build();
    LoseLastHeart();
    OpenAfterFourSeconds();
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
