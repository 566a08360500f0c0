/*
 * Loses a level and checks when the lose panel opens, when the points become coins, and what its
 * two ways out do. PlayAndScore brings a level into play, and a test then either ends it through
 * the manager or fills the panel directly with SetInfo. Coins are read before that point, so the
 * payment shows as a difference.
 */
#include "end_panels_fixture.hpp"

#include <gtest/gtest.h>

namespace {

class LosePanelTest : public endpanels::EndPanelsTest {
protected:
    // Starts chapter 2's first level past the booster offer and scores.
    void PlayAndScore(int points) {
        Play(2, 0);
        boosters->OnSkipClicked();
        for (int i = 0; i < points; ++i) {
            Controller().AddScore();
        }
    }
};

TEST_F(LosePanelTest, OpensThreeSecondsOfGameTimeAfterTheLossAndPaysThePointsAtOnce) {
    Build();
    PlayAndScore(4);
    const int coins = Profile().coin;
    Manager().EndTimePlay();
    ASSERT_EQ(Count("EndGameEvent"), 1);
    Seconds(2.9f);
    EXPECT_FALSE(lose->IsVisible());
    // 2.9 and 0.15 seconds add up to 3.05, so the panel has to open between the two checks, around
    // the three-second mark.
    Seconds(0.15f);
    EXPECT_TRUE(lose->IsVisible());
    EXPECT_EQ(TextOf(lose->countTxt), "4");
    EXPECT_EQ(Profile().coin, coins + 4);
}

TEST_F(LosePanelTest, RestartPlaysTheLevelAgainAfterTheInterstitialKeepingThePayment) {
    Build();
    PlayAndScore(3);
    const int coins = Profile().coin;
    lose->SetInfo(3);
    // Counted after SetInfo, so that the one further event is Restart's own.
    const int respawns = Count("RespawnEvent");
    lose->Restart();
    // No interstitial to show: the follow-up runs at once.
    EXPECT_EQ(Count("RespawnEvent"), respawns + 1);
    EXPECT_EQ(Controller().score, 0);
    EXPECT_FALSE(Controller().isEndGame);
    EXPECT_FALSE(lose->IsVisible());
    EXPECT_TRUE(Logged("show ads inter"));
    EXPECT_EQ(Profile().coin, coins + 3);
}

TEST_F(LosePanelTest, AnEarlyRestartSkipsTheInterstitial) {
    Build();
    ASSERT_GT(InterLimit(), 0) << "the first level is early for interstitials";
    Play(1, 0);
    lose->SetInfo(0);
    lose->Restart();
    EXPECT_FALSE(lose->IsVisible());
    EXPECT_FALSE(Logged("show ads inter"));
}

TEST_F(LosePanelTest, HomeClosesThePanelWithoutRestartingAndStillPays) {
    Build();
    PlayAndScore(2);
    const int coins = Profile().coin;
    lose->SetInfo(2);
    const int respawns = Count("RespawnEvent");
    lose->BackToHome();
    EXPECT_FALSE(lose->IsVisible());
    EXPECT_EQ(Count("RespawnEvent"), respawns);
    EXPECT_TRUE(Logged("show ads inter"));
    EXPECT_EQ(Profile().coin, coins + 2);
}

} // namespace
