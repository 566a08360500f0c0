#include "end_panels_fixture.hpp"

#include "content/level_reward_screen.hpp"
#include "screens/level_reward_controller.hpp"

#include "engine/random.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

class WinPanelTest : public endpanels::EndPanelsTest {
protected:
    // The profile as it stands after the win was recorded.
    void OpenAfterWin(int chapter, int nextLevel, int reward) {
        Profile().currentChapter = chapter;
        Profile().currentLevel = nextLevel;
        win->SetInfo(reward);
    }
    // Puts the needle `parts` part widths right of the bar's start.
    void PutNeedle(float parts) {
        engine::Vector3 p = win->arrow->localPosition();
        p.x = win->start->localPosition().x + parts * win->partDistance;
        win->arrow->SetLocalPosition(p);
    }
    bool ButtonsShown() const { return win->claimBt->activeSelf() && win->noThankBt->activeSelf(); }
    bool AnyFireWorkPlaying() const {
        for (const auto& f : win->fireWorks) {
            if (f->isPlaying()) {
                return true;
            }
        }
        return false;
    }
    // A seed whose first draw from [1, 3] is 1: the chance gift is given.
    static uint32_t GiftSeed() {
        for (uint32_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(1, 4) == 1) {
                return seed;
            }
        }
    }
};

TEST_F(WinPanelTest, TheBarIsFiveEqualPartsOfItsWidth) {
    Build();
    EXPECT_FLOAT_EQ(win->partDistance, win->rewardBar->width() / 5.0f);
    EXPECT_GT(win->partDistance, 0.0f);
}

TEST_F(WinPanelTest, EachPartOfTheBarHasItsMultiplier) {
    Build();
    OpenAfterWin(2, 1, 40);
    struct Case {
        float parts;
        int ratio;
    };
    const std::vector<Case> cases = {{0.1f, 2}, {0.99f, 2}, {1.5f, 3}, {2.5f, 5}, {3.2f, 4}, {4.9f, 2},
                                     {5.2f, 0}, {-1.5f, 0}};
    for (const Case& c : cases) {
        PutNeedle(c.parts);
        EXPECT_EQ(win->RatioAtNeedle(), c.ratio) << c.parts << " parts";
    }
}

TEST_F(WinPanelTest, TheNeedleSwingsBetweenTheBarsEndsInGameTime) {
    Build();
    OpenAfterWin(2, 1, 40);
    const float left = win->start->localPosition().x + WinPanel::NEEDLE_INSET;
    const float right = win->end->localPosition().x - WinPanel::NEEDLE_INSET;
    EXPECT_FLOAT_EQ(win->arrow->localPosition().x, left);
    Seconds(1.0f);
    EXPECT_NEAR(win->arrow->localPosition().x, right, 1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(win->arrow->localPosition().x, left, 1.0f);
    engine::Time::timeScale = 0.0f;
    const float frozen = win->arrow->localPosition().x;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(win->arrow->localPosition().x, frozen);
}

TEST_F(WinPanelTest, AnEarlyClaimAtTheMiddlePartCountsFortyUpToTwoHundredAndPaysIt) {
    Build();
    OpenAfterWin(1, 1, 40);
    EXPECT_TRUE(win->IsVisible());
    EXPECT_EQ(TextOf(win->rewardTxt), "40");
    EXPECT_FALSE(win->iconAds->activeSelf());
    const int coins = Profile().coin;
    PutNeedle(2.5f);
    win->Claim();
    EXPECT_TRUE(Logged("X5"));
    EXPECT_FALSE(ButtonsShown());
    Seconds(0.25f);
    const int halfway = std::stoi(TextOf(win->rewardTxt));
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 200);
    EXPECT_EQ(Profile().coin, coins);
    Seconds(0.27f);
    EXPECT_EQ(TextOf(win->rewardTxt), "200");
    EXPECT_EQ(Profile().coin, coins + 200);
    // The needle stayed where the claim found it.
    EXPECT_FLOAT_EQ(win->arrow->localPosition().x, win->start->localPosition().x + 2.5f * win->partDistance);
    Seconds(0.9f);
    EXPECT_TRUE(win->IsVisible());
    Seconds(0.2f);
    EXPECT_FALSE(win->IsVisible());
}

TEST_F(WinPanelTest, TheLastPartPaysDoubleLikeTheFirst) {
    Build();
    OpenAfterWin(1, 0, 30);
    const int coins = Profile().coin;
    PutNeedle(4.5f);
    win->Claim();
    Seconds(0.6f);
    EXPECT_EQ(Profile().coin, coins + 60);
}

TEST_F(WinPanelTest, OutsideTheEarlyLevelsTheClaimNeedsAWatchedAdvertisement) {
    Build();
    OpenAfterWin(2, 1, 40);
    EXPECT_TRUE(win->iconAds->activeSelf());
    const int coins = Profile().coin;
    PutNeedle(1.5f);
    win->Claim();
    Seconds(2.0f);
    // Not watched: nothing paid, the needle stays stopped, both buttons stay.
    EXPECT_EQ(Profile().coin, coins);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FLOAT_EQ(win->arrow->localPosition().x, win->start->localPosition().x + 1.5f * win->partDistance);
    EXPECT_FALSE(Tracked("reward_completed ad_position=win_xStar"));

    WatchAds(true);
    win->Claim();
    EXPECT_TRUE(Tracked("reward_completed ad_position=win_xStar"));
    Seconds(0.6f);
    EXPECT_EQ(Profile().coin, coins + 120);
}

TEST_F(WinPanelTest, ANeedleOutsideTheBarGrantsNothingAndNoThanksStillLeadsOn) {
    Build();
    OpenAfterWin(1, 1, 40);
    const int coins = Profile().coin;
    PutNeedle(5.5f);
    win->Claim();
    Seconds(1.0f);
    EXPECT_EQ(Profile().coin, coins);
    EXPECT_TRUE(ButtonsShown());
    win->NoThankClick();
    EXPECT_EQ(Profile().coin, coins + 40);
}

TEST_F(WinPanelTest, NoThanksPaysTheBaseRewardOnceAfterTheInterstitialAndLeavesHalfASecondLater) {
    Build();
    OpenAfterWin(2, 1, 40);
    const int coins = Profile().coin;
    win->NoThankClick();
    // No interstitial to show: its follow-up runs at once.
    EXPECT_EQ(Profile().coin, coins + 40);
    EXPECT_TRUE(Logged("show ads inter"));
    // A second press (or a claim) while leaving pays nothing more.
    win->NoThankClick();
    WatchAds(true);
    win->Claim();
    Seconds(0.45f);
    EXPECT_TRUE(win->IsVisible());
    Seconds(0.1f);
    EXPECT_FALSE(win->IsVisible());
    Seconds(1.0f);
    EXPECT_EQ(Profile().coin, coins + 40);
}

TEST_F(WinPanelTest, EarlyNoThanksSkipsTheInterstitial) {
    Build();
    OpenAfterWin(1, 0, 25);
    const int coins = Profile().coin;
    win->NoThankClick();
    EXPECT_EQ(Profile().coin, coins + 25);
    EXPECT_FALSE(Logged("show ads inter"));
}

TEST_F(WinPanelTest, EachWinAddsOneToTheRewardProgress) {
    Build();
    Profile().unlockRewardProcessValue = 4;
    OpenAfterWin(1, 1, 10);
    EXPECT_EQ(Profile().unlockRewardProcessValue, 5);
}

TEST_F(WinPanelTest, AfterTheSecondLevelTheShieldGiftHoldsTheFireworksUntilItIsClosed) {
    Build();
    const int shields = Profile().shieldBooter;
    OpenAfterWin(2, 2, 40);
    EXPECT_TRUE(gift->IsVisible());
    EXPECT_EQ(gift->idBoosterReward, 1);
    EXPECT_EQ(win->queueBeforeFireWork, 1);
    Seconds(1.0f);
    EXPECT_FALSE(AnyFireWorkPlaying());
    EXPECT_TRUE(win->isFireWorkWaiting);
    EXPECT_EQ(Profile().shieldBooter, shields);

    gift->tabToContinue->Press();
    EXPECT_EQ(Profile().shieldBooter, shields + 1);
    EXPECT_EQ(win->queueBeforeFireWork, 0);
    Frames(2);
    EXPECT_TRUE(AnyFireWorkPlaying());
    EXPECT_FALSE(win->isFireWorkWaiting);
}

TEST_F(WinPanelTest, AChanceGiftDoesNotHoldTheFireworksAndClosingItChangesNothingMore) {
    Build();
    engine::Random::InitState(GiftSeed());
    OpenAfterWin(2, 5, 40);
    ASSERT_TRUE(gift->IsVisible());
    EXPECT_TRUE(gift->idBoosterReward == 1 || gift->idBoosterReward == 2);
    EXPECT_EQ(win->queueBeforeFireWork, 0);
    Frames(2);
    EXPECT_TRUE(AnyFireWorkPlaying());
    EXPECT_FALSE(win->isFireWorkWaiting);
    Seconds(0.5f);
    gift->tabToContinue->Press();
    EXPECT_EQ(win->queueBeforeFireWork, -1);
    Frames(2);
    EXPECT_FALSE(win->isFireWorkWaiting);
}

TEST_F(WinPanelTest, AFirstLevelWinOpensNoGiftAndFiresAtTheNextFixedStep) {
    Build();
    OpenAfterWin(1, 1, 40);
    EXPECT_FALSE(gift->IsVisible());
    EXPECT_EQ(win->queueBeforeFireWork, 0);
    Frames(2);
    EXPECT_TRUE(AnyFireWorkPlaying());
}

} // namespace

namespace {

TEST_F(WinPanelTest, ClaimSitsCentredWhenTheAdvertisementIconIsHidden) {
    Build();
    ASSERT_TRUE(win->claimTxt);
    const float besideTheIcon = win->claimTxt->anchoredPosition().x;
    ASSERT_NE(besideTheIcon, 0.0f) << "the authored label makes room for the icon";

    OpenAfterWin(1, 1, 40); // an early level: no advertisement, no icon
    EXPECT_FALSE(win->iconAds->activeSelf());
    EXPECT_EQ(win->claimTxt->anchoredPosition().x, 0.0f);

    win->Hide();
    OpenAfterWin(1, 5, 40); // the claim now plays an advertisement
    EXPECT_TRUE(win->iconAds->activeSelf());
    EXPECT_EQ(win->claimTxt->anchoredPosition().x, besideTheIcon);
}

} // namespace

namespace {

TEST_F(WinPanelTest, TheGiftWaitsForTheRewardPanelToClose) {
    Build();
    LevelRewardController& reward = LevelRewardScreen::Build(canvas->transform());
    UIMainManager::Instance().levelRewardPanel = &reward;
    Frames(1);
    reward.Show();
    Seconds(0.5f);
    ASSERT_TRUE(reward.IsVisible());

    gift->SetInfos(1);
    Seconds(1.0f);
    EXPECT_FALSE(gift->IsVisible()) << "one end panel at a time: its title would cover the reward's";

    reward.Hide();
    Seconds(1.0f);
    EXPECT_TRUE(gift->IsVisible());
    EXPECT_EQ(gift->idBoosterReward, 1);
}

} // namespace

namespace {

TEST_F(WinPanelTest, ABeatenBossIsCelebratedAsTheChaptersEnd) {
    Build();
    OpenAfterWin(2, 0, 40); // the boss of chapter 1 fell: the profile is on chapter 2
    EXPECT_EQ(win->titleTxt->text(), "Boss defeated!");
    EXPECT_TRUE(AnyFireWorkPlaying()) << "at once, not only after the follow-up panels";
    win->Hide();
    Seconds(3.0f);

    OpenAfterWin(1, 4, 40);
    EXPECT_EQ(win->titleTxt->text(), "Level complete!");
    EXPECT_FALSE(AnyFireWorkPlaying()) << "a plain win fires once its follow-up panels are done";
}

} // namespace
