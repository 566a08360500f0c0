/*
 * Plays the end of a level from the win summary onwards: the profile is set as if the win were
 * recorded, SetInfo opens the panel, and a claim or a refusal then pays coins and closes it. The
 * needle's place on the bar sets the multiplier, and follow-up panels open one after another while
 * the fireworks wait for those that are counted. The chain tests add the progress reward and the
 * chapter celebration and watch which panel is up at each moment. Build comes first in each test,
 * before any helper touches the win panel.
 */
#include "end_panels_fixture.hpp"

#include "content/level_reward_screen.hpp"
#include "screens/chapter_complete_panel.hpp"
#include "screens/level_reward_controller.hpp"

#include "gameplay/level_reward_data.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/random.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include "engine/ui/canvas.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

class WinPanelTest : public endpanels::EndPanelsTest {
protected:
    // The profile as it stands after the win was recorded.
    void OpenAfterWin(int chapter, int nextLevel, int reward) {
        // The level is the next one to play, not the one just won: chapter 2 with level 0 means
        // that the boss of chapter 1 has just fallen. Both values are set before SetInfo, because
        // what the panel offers depends on them.
        Profile().currentChapter = chapter;
        Profile().currentLevel = nextLevel;
        win->SetInfo(reward);
    }
    // Puts the needle `parts` part widths right of the bar's start.
    void PutNeedle(float parts) {
        // With a bar 500 wide a part is 100, so 2.5 parts puts the needle 250 right of the start,
        // in the middle of the third part. The swing moves the needle again on later frames, so a
        // test claims or reads the ratio before ticking.
        engine::Vector3 p = win->arrow->localPosition();
        p.x = win->start->localPosition().x + parts * win->partDistance;
        win->arrow->SetLocalPosition(p);
    }
    // True only when both buttons are up, so a false result means that at least one of them is
    // hidden.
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
        // The upper bound of Range is exclusive, so the draw is 1, 2 or 3 and a matching seed
        // turns up quickly. The test draw has already used the first number, so the caller must
        // seed the generator again with the result.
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
    // Without this the equality above would also hold for a bar of zero width.
    EXPECT_GT(win->partDistance, 0.0f);
}

TEST_F(WinPanelTest, EachPartOfTheBarHasItsMultiplier) {
    Build();
    OpenAfterWin(2, 1, 40);
    struct Case {
        float parts;
        int ratio;
    };
    // From left to right the parts pay 2, 3, 5, 4 and 2 times, and a needle beyond the bar gives
    // 0. The 0.99 case shows that the part is found by rounding down, not to the nearest.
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
    // The needle turns a fixed inset short of each end, so these are the true limits of its swing.
    const float left = win->start->localPosition().x + WinPanel::NEEDLE_INSET;
    const float right = win->end->localPosition().x - WinPanel::NEEDLE_INSET;
    EXPECT_FLOAT_EQ(win->arrow->localPosition().x, left);
    Seconds(1.0f);
    // One sweep takes a second. The tolerance is there because frame steps need not land exactly
    // on the turning point.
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
    // Coins are compared as a difference, so the test does not depend on what the profile starts
    // with.
    const int coins = Profile().coin;
    // The middle of the third part pays five times: 40 becomes 200.
    PutNeedle(2.5f);
    win->Claim();
    EXPECT_TRUE(Logged("X5"));
    EXPECT_FALSE(ButtonsShown());
    // Halfway through the count the label must lie strictly between 40 and 200, and the profile is
    // still unpaid: the coins arrive when the count ends, about half a second after the claim.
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
    // This brings the time since the claim to about 1.42 s, with the panel still up; by 1.62 s it
    // must have closed.
    Seconds(0.9f);
    EXPECT_TRUE(win->IsVisible());
    Seconds(0.2f);
    EXPECT_FALSE(win->IsVisible());
}

TEST_F(WinPanelTest, TheLastPartPaysDoubleLikeTheFirst) {
    Build();
    OpenAfterWin(1, 0, 30);
    const int coins = Profile().coin;
    // 4.5 lies in the fifth part, which doubles the 30 to 60.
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
    // Longer than the count and the closing take after a paid claim, so a late payment or a late
    // close would show up here.
    Seconds(2.0f);
    // Not watched: nothing paid, the needle stays stopped, both buttons stay.
    EXPECT_EQ(Profile().coin, coins);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FLOAT_EQ(win->arrow->localPosition().x, win->start->localPosition().x + 1.5f * win->partDistance);
    EXPECT_FALSE(Tracked("reward_completed ad_position=win_xStar"));

    WatchAds(true);
    // The failed claim left the needle at 1.5 parts, so the repeated claim triples the 40 to 120.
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
    // The multiplier here is 0, which ends the claim without paying. The buttons must survive it,
    // or the player could not leave the panel.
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
    // With advertisements now watchable, a missing advertisement cannot be the reason why the
    // claim pays nothing.
    WatchAds(true);
    win->Claim();
    Seconds(0.45f);
    EXPECT_TRUE(win->IsVisible());
    Seconds(0.1f);
    EXPECT_FALSE(win->IsVisible());
    // The extra second gives a wrongly accepted claim time to finish its count before the coins
    // are checked.
    Seconds(1.0f);
    EXPECT_EQ(Profile().coin, coins + 40);
}

TEST_F(WinPanelTest, EarlyNoThanksSkipsTheInterstitial) {
    Build();
    OpenAfterWin(1, 0, 25);
    const int coins = Profile().coin;
    // The reward is paid within the call, and the missing log line shows that no interstitial was
    // asked for.
    win->NoThankClick();
    EXPECT_EQ(Profile().coin, coins + 25);
    EXPECT_FALSE(Logged("show ads inter"));
}

TEST_F(WinPanelTest, EachWinAddsOneToTheRewardProgress) {
    Build();
    // Set before the panel opens, because opening it is what adds the one.
    Profile().unlockRewardProcessValue = 4;
    OpenAfterWin(1, 1, 10);
    EXPECT_EQ(Profile().unlockRewardProcessValue, 5);
}

TEST_F(WinPanelTest, AfterTheSecondLevelTheShieldGiftHoldsTheFireworksUntilItIsClosed) {
    Build();
    const int shields = Profile().shieldBooter;
    OpenAfterWin(2, 2, 40);
    // The shield gift is counted: the fireworks stay back until this number has come down to 0.
    EXPECT_EQ(win->queueBeforeFireWork, 1);
    EXPECT_EQ(win->PendingGifts(), std::vector<int>{1});
    EXPECT_FALSE(gift->IsVisible()) << "the gift waits for the win summary to close";
    win->NoThankClick();
    Seconds(1.0f);
    ASSERT_TRUE(gift->IsVisible());
    EXPECT_EQ(gift->idBoosterReward, 1);
    EXPECT_FALSE(AnyFireWorkPlaying());
    EXPECT_TRUE(win->isFireWorkWaiting);
    // Showing the gift grants nothing yet; the shield is added when the player closes it.
    EXPECT_EQ(Profile().shieldBooter, shields);

    gift->tabToContinue->Press();
    EXPECT_EQ(Profile().shieldBooter, shields + 1);
    EXPECT_EQ(win->queueBeforeFireWork, 0);
    // Closing the gift only lowers the count. The fireworks start at a following fixed step, and
    // two frames leave room for one.
    Frames(2);
    EXPECT_TRUE(AnyFireWorkPlaying());
    EXPECT_FALSE(win->isFireWorkWaiting);
}

TEST_F(WinPanelTest, AChanceGiftDoesNotHoldTheFireworksAndClosingItChangesNothingMore) {
    Build();
    // Seeded again because GiftSeed has used up the first draw, which the panel must now get for
    // itself.
    engine::Random::InitState(GiftSeed());
    OpenAfterWin(2, 5, 40);
    ASSERT_EQ(win->PendingGifts().size(), 1u);
    // The gift is pending yet not counted, so the fireworks may start while the summary is still
    // up.
    EXPECT_EQ(win->queueBeforeFireWork, 0);
    Frames(2);
    EXPECT_TRUE(AnyFireWorkPlaying()) << "over the win summary";
    EXPECT_FALSE(win->isFireWorkWaiting);
    win->NoThankClick();
    Seconds(1.0f);
    ASSERT_TRUE(gift->IsVisible());
    EXPECT_TRUE(gift->idBoosterReward == 1 || gift->idBoosterReward == 2);
    gift->tabToContinue->Press();
    // Closing a gift lowers the count even when the gift was never counted, so it ends at -1. The
    // fireworks have already fired and nothing waits on the value any more.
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
    // Read before the panel opens, since opening it for an early level moves the label to 0.
    const float besideTheIcon = win->claimTxt->anchoredPosition().x;
    // If the authored offset were 0, the centred and the shifted label would look the same and the
    // test would prove nothing.
    ASSERT_NE(besideTheIcon, 0.0f) << "the authored label makes room for the icon";

    OpenAfterWin(1, 1, 40); // an early level: no advertisement, no icon
    EXPECT_FALSE(win->iconAds->activeSelf());
    EXPECT_EQ(win->claimTxt->anchoredPosition().x, 0.0f);

    win->Hide();
    // Opening again must bring the authored offset back, so the panel has to remember it after
    // centring the label.
    OpenAfterWin(1, 5, 40); // the claim now plays an advertisement
    EXPECT_TRUE(win->iconAds->activeSelf());
    EXPECT_EQ(win->claimTxt->anchoredPosition().x, besideTheIcon);
}

} // namespace

namespace {

TEST_F(WinPanelTest, TheGiftWaitsForTheRewardPanelToClose) {
    Build();
    LevelRewardController& reward = LevelRewardScreen::Build(canvas->transform());
    // The gift is given no reference to this panel, so registering it with the manager is what
    // lets the gift find out that it is open.
    UIMainManager::Instance().levelRewardPanel = &reward;
    Frames(1);
    reward.Show();
    Seconds(0.5f);
    ASSERT_TRUE(reward.IsVisible());

    gift->SetInfos(1);
    // Twice the time the reward panel was given to come in, so a gift that was merely slow would
    // be visible by now.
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
    // Lets the boss fireworks burn out; otherwise they would still be playing at the last check
    // and look like those of the plain win.
    Seconds(3.0f);

    OpenAfterWin(1, 4, 40);
    EXPECT_EQ(win->titleTxt->text(), "Level complete!");
    // Checked without ticking a frame, so the fixed step that would release the fireworks has not
    // come yet.
    EXPECT_FALSE(AnyFireWorkPlaying()) << "a plain win fires once its follow-up panels are done";
}

} // namespace

namespace {

// The win's panels with a progress reward pending, a shield gift and, for a
// beaten boss, the chapter's celebration: which of them a player sees.
class WinChainTest : public WinPanelTest {
protected:
    void BuildWithReward() {
        Build();
        auto& rewards = *Manager().levelRewardData;
        rewards.progressRewards = {{1, "OrangeMachanic", 4, false}};
        // Progress starts from zero with a single reward on offer, which the next win must leave
        // pending.
        Profile().nowRewardUnlock = 0;
        Profile().unlockRewardProcessValue = 0;
        reward = &LevelRewardScreen::Build(canvas->transform());
        UIMainManager::Instance().levelRewardPanel = reward;
        celebration = UIMainManager::Instance().chapterCompletePanel.Get();
        ASSERT_NE(celebration, nullptr) << "built with the end panels";
        // The listener captures this fixture, so TearDown has to clear it before the cue list is
        // destroyed.
        engine::SoundCue::SetListener([this](std::string_view cue) { cues.emplace_back(cue); });
        Frames(1);
    }
    void TearDown() override {
        engine::SoundCue::SetListener({});
        WinPanelTest::TearDown();
    }
    // Joins the names of all panels on screen, for example "win+reward" while two overlap, so
    // comparing with a single name also proves that the panel is alone. BuildWithReward must have
    // run, as all four pointers are dereferenced.
    std::string Shown() const {
        std::string shown;
        const std::pair<const char*, const Zelmar::UI::BaseUI*> panels[] = {
            {"win", win}, {"reward", reward}, {"gift", gift}, {"celebration", celebration}};
        for (const auto& [name, panel] : panels) {
            if (WinPanel::IsOnScreen(*panel)) {
                shown += shown.empty() ? name : std::string("+") + name;
            }
        }
        return shown.empty() ? "none" : shown;
    }
    // Runs frames until `what` is the only panel up, at most `seconds`.
    bool Until(const std::string& what, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && Shown() != what; ++i) {
            Frames(1);
        }
        return Shown() == what;
    }
    // The continue button appears some time after the panel, so this waits up to 5 s for it before
    // pressing. A failed assertion leaves only this helper, not the calling test.
    void CloseReward() {
        ASSERT_TRUE(Until("reward", 3.0f)) << Shown();
        for (int i = 0; i < 5 * 60 && !reward->continueButton->gameObject().activeSelf(); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(reward->continueButton->gameObject().activeSelf());
        reward->continueButton->Press();
    }

    LevelRewardController* reward = nullptr;
    ChapterCompletePanel* celebration = nullptr;
    std::vector<std::string> cues;
};

TEST_F(WinChainTest, TheSummaryThenTheRewardThenTheGiftEachAfterTheOneBefore) {
    BuildWithReward();
    // This win sets up three panels in a row: the summary, the pending reward and the shield gift.
    OpenAfterWin(2, 2, 40);
    EXPECT_TRUE(win->IsRewardPending());
    Seconds(1.0f);
    EXPECT_EQ(Shown(), "win") << "the summary alone first";

    win->NoThankClick();
    ASSERT_TRUE(Until("reward", 2.0f)) << Shown();
    EXPECT_FALSE(win->IsRewardPending());
    // The reward stays alone although the gift is already waiting, so its place in the order does
    // not depend on how fast the player reacts.
    Seconds(0.5f);
    EXPECT_EQ(Shown(), "reward") << "the gift waits its turn";
    CloseReward();
    ASSERT_TRUE(Until("gift", 2.0f)) << Shown();
    EXPECT_FALSE(AnyFireWorkPlaying()) << "the gift is still to be closed";
    Seconds(1.0f); // taps count once the panel has come in
    gift->tabToContinue->Press();
    ASSERT_TRUE(Until("none", 2.0f)) << Shown();
    Frames(2);
    EXPECT_TRUE(AnyFireWorkPlaying()) << "the last counted follow-up releases the fireworks";
    EXPECT_FALSE(win->IsShowingFollowUps());
    EXPECT_TRUE(std::find(cues.begin(), cues.end(), ChapterCompletePanel::SOUND) == cues.end())
        << "no chapter was completed";
}

TEST_F(WinChainTest, ABeatenBossIsCelebratedBeforeTheNextChaptersMap) {
    BuildWithReward();
    OpenAfterWin(2, 0, 40); // chapter 1's boss fell
    // One less than the profile's chapter, since the boss win has already moved the profile on to
    // chapter 2.
    EXPECT_EQ(win->CompletedChapter(), 1);
    win->NoThankClick();
    CloseReward();
    ASSERT_TRUE(Until("celebration", 2.0f)) << Shown();
    EXPECT_EQ(celebration->titleTxt->text(), ChapterCompletePanel::TitleFor(1));
    EXPECT_EQ(celebration->subtitleTxt->text(), ChapterCompletePanel::SubtitleFor(1, false));
    EXPECT_NE(celebration->titleTxt->text().find('1'), std::string::npos);
    EXPECT_NE(celebration->subtitleTxt->text().find('2'), std::string::npos) << "names the chapter that opens";
    // Exactly one cue: the sound must not start again on later frames while the panel is up.
    EXPECT_EQ(std::count(cues.begin(), cues.end(), std::string(ChapterCompletePanel::SOUND)), 1);
    bool sparks = false;
    for (const auto& effect : celebration->fireWorks) {
        sparks = sparks || effect->isPlaying();
    }
    EXPECT_TRUE(sparks);
    EXPECT_TRUE(win->IsShowingFollowUps()) << "the map waits for the celebration";

    // A tap right away (the one that closed the reward) does not skip it.
    celebration->tapToContinue->Press();
    Frames(1);
    EXPECT_TRUE(celebration->IsVisible());
    // Left alone it goes by itself, in real time even with the game frozen.
    engine::Time::timeScale = 0.0f;
    // The extra second is a margin for the panel to leave once its showing time is over.
    ASSERT_TRUE(Until("none", ChapterCompletePanel::SHOW_SECONDS + 1.0f)) << Shown();
    Frames(2);
    EXPECT_FALSE(win->IsShowingFollowUps());
}

// The celebration tells a keyboard or controller player to press Enter or A:
// those presses (and the way back) end it as a tap does.
TEST_F(WinChainTest, EnterOrTheControllerEndsTheCelebrationEarly) {
    for (const char* control : {"<Keyboard>/enter", "<Gamepad>/buttonSouth", "<Keyboard>/escape"}) {
        SCOPED_TRACE(control);
        // Each control gets a new engine and new panels, so a celebration closed by one key cannot
        // make the next one pass.
        engine::Engine::Instance().Reset();
        BuildWithReward();
        // Without a progress reward the chain goes straight from the summary to the celebration.
        // The list is emptied before the win opens, while nothing is pending yet.
        Manager().levelRewardData->progressRewards.clear();
        OpenAfterWin(3, 0, 40);
        win->NoThankClick();
        ASSERT_TRUE(Until("celebration", 2.0f)) << Shown();
        // Presses are ignored for the first TAP_AFTER_SECONDS, so the wait goes slightly beyond
        // that.
        Seconds(ChapterCompletePanel::TAP_AFTER_SECONDS + 0.1f);
        engine::InputDevices::Press(control);
        Frames(1);
        // Released on its own frame, so that the control makes one complete press.
        engine::InputDevices::Release(control);
        Frames(1);
        EXPECT_FALSE(celebration->IsVisible());
        EXPECT_TRUE(Until("none", 1.0f)) << Shown();
    }
}

TEST_F(WinChainTest, ATapEndsTheCelebrationEarly) {
    BuildWithReward();
    Manager().levelRewardData->progressRewards.clear();
    OpenAfterWin(3, 0, 40);
    EXPECT_FALSE(win->IsRewardPending());
    win->NoThankClick();
    ASSERT_TRUE(Until("celebration", 2.0f)) << Shown();
    // The profile is on chapter 3, so the chapter being celebrated is 2.
    EXPECT_EQ(celebration->titleTxt->text(), ChapterCompletePanel::TitleFor(2));
    Seconds(ChapterCompletePanel::TAP_AFTER_SECONDS + 0.1f);
    celebration->tapToContinue->Press();
    EXPECT_FALSE(celebration->IsVisible());
    // The tap makes the panel count as hidden at once, but it may need a little longer to leave
    // the screen, which is what Shown looks at.
    EXPECT_TRUE(Until("none", 1.0f)) << Shown();
}

} // namespace
