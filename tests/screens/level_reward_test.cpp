/*
 * Plays the reward panel shown after a win: a cover over the reward's picture shrinks by one win's
 * share, then the fitting buttons appear. The profile holds the current reward row and the wins
 * gathered towards it; SetInfos reads both, and claiming or skipping writes them back. Build sets
 * the row and the wins, and the tests step through the animation by game time before pressing a
 * button. Between them they cover an unfinished reward, a free one and one that asks for an
 * advertisement.
 */
#include "gameplay/game_run_fixture.hpp"

#include "content/level_reward_screen.hpp"

#include "screens/level_reward_controller.hpp"

#include "gameplay/level_reward_data.hpp"
#include "gameplay/raw_skin_data.hpp"
#include "gameplay/sprite_collection.hpp"

#include "services/ads/ad_manager.hpp"

#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class LevelRewardTest : public gamerun::GameRunTest {
protected:
    // Drops the override so that a test's choice of watched advertisements doesn't reach the next
    // one.
    void TearDown() override {
        Zelmar::Ads::AdManager::SetFakeAdsOverride(std::nullopt);
        GameRunTest::TearDown();
    }

    // `wins` already includes the win just made, and `row` picks the reward. Row 0 takes 4 wins
    // and is free; row 1 takes 3 and asks for an advertisement. The profile and tables are filled
    // before the panel is built.
    void Build(int wins, int row = 0) {
        BuildScene();
        auto skins = std::make_shared<RawSkinData>();
        for (int i = 0; i < IMPOSTER_SKIN_TYPE_COUNT; ++i) {
            skins->rawSkins.push_back({static_cast<ImposterSkinType>(i), i == 0 ? BuyMethodType::Free : BuyMethodType::Point, 100});
        }
        Manager().rawSkinData = skins;
        // The skin profile is made from the skin table, so the table has to be complete by now.
        Profile().skinProfile = SkinProfile(*skins);
        Profile().skinProfile.Load();
        auto& rewards = *Manager().levelRewardData;
        rewards.progressRewards = {{1, "OrangeMachanic", 4, false}, {2, "BlueToiletPaperHat", 3, true}};
        auto sprites = std::make_shared<SpriteCollection>();
        // Icons are matched to rewards by position, so this list keeps the order of
        // progressRewards.
        sprites->iconLevelReward = {"reward_orange_mechanic", "reward_blue_toilet_paper_hat"};
        Manager().spriteCollection = sprites;
        Profile().nowRewardUnlock = row;
        Profile().unlockRewardProcessValue = wins;

        canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = &LevelRewardScreen::Build(canvas->transform());
        Frames(1);
    }

    // The share of the picture still covered: 1 with no progress, 0 when the reward is earned.
    float Fill() const { return panel->processUnlockRewardItem->fillAmount(); }
    bool Shown(const engine::Ref<engine::Button>& b) const { return b->gameObject().activeSelf(); }
    // Adding a half rounds to the nearest frame, so 0.7 s is 42 frames even if the product falls a
    // hair short.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::SceneObject* canvas = nullptr;
    LevelRewardController* panel = nullptr;
};

TEST_F(LevelRewardTest, TheThirdOfFourWinsShrinksTheCoverFromHalfToAQuarterThenOffersContinue) {
    Build(3);
    panel->SetInfos();
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->rewardItem->sprite(), "reward_orange_mechanic");
    // The cover is the badge's own shape, not a plate around it.
    EXPECT_EQ(panel->processUnlockRewardItem->sprite(), "reward_orange_mechanic");
    // Two earlier wins of four leave 1 - 2/4 = 0.5 covered; the third brings it to 1 - 3/4 = 0.25.
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FLOAT_EQ(panel->upToProcessValue, 0.25f);
    EXPECT_FALSE(Shown(panel->continueButton));

    // The quarter takes between 0.7 and 0.8 s to go, about a third of the full cover a second. The
    // button follows within another 0.3 s.
    Seconds(0.7f);
    EXPECT_TRUE(panel->isUpProcess);
    EXPECT_GT(Fill(), 0.25f);
    Seconds(0.1f);
    EXPECT_FALSE(panel->isUpProcess);
    EXPECT_NEAR(Fill(), 0.25f, 0.01f);
    EXPECT_FALSE(Shown(panel->continueButton));
    Seconds(0.3f);
    EXPECT_TRUE(Shown(panel->continueButton));
    EXPECT_FALSE(Shown(panel->claimButton));
    EXPECT_FALSE(Shown(panel->skipButton));

    panel->continueButton->Press();
    Seconds(0.5f);
    EXPECT_FALSE(panel->IsVisible());
    // Continue just closes the panel; the three wins stay counted for next time.
    EXPECT_EQ(Profile().unlockRewardProcessValue, 3);
}

TEST_F(LevelRewardTest, AFreeRewardIsClaimedWornAndTheNextRewardChosen) {
    Build(4);
    panel->SetInfos();
    Seconds(0.8f); // from a quarter to nothing
    EXPECT_FALSE(panel->isUpProcess);
    EXPECT_LE(Fill(), 0.0f);
    Seconds(0.3f);
    EXPECT_TRUE(Shown(panel->claimButton));
    EXPECT_FALSE(panel->requireAds->activeSelf());
    EXPECT_TRUE(panel->noRequireAds->activeSelf());
    // Longer than the wait after which the advertised reward shows its skip button, so its absence
    // here is not a matter of timing.
    Seconds(1.0f);
    EXPECT_FALSE(Shown(panel->skipButton));

    panel->claimButton->Press();
    const SkinInfo& skin = Profile().skinProfile.GetSkinInfo(ImposterSkinType::OrangeMachanic);
    EXPECT_EQ(skin.state, ItemState::Used);
    EXPECT_EQ(Profile().skinProfile.currentSkin, ImposterSkinType::OrangeMachanic);
    // Claimed rewards are noted by their own number as text, here "1", while nowRewardUnlock is a
    // row index and moves from 0 to 1.
    EXPECT_EQ(Profile().alreadyReward, std::vector<std::string>{"1"});
    EXPECT_EQ(Profile().nowRewardUnlock, 1);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    Seconds(0.5f);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(LevelRewardTest, AnAdvertisedRewardOffersSkipLaterAndReportsTheClaim) {
    // Set before Build because the ad manager reads the switch when it starts.
    Zelmar::Ads::AdManager::SetFakeAdsOverride(true);
    Build(3, 1);
    panel->SetInfos();
    Seconds(1.05f); // from a third to nothing
    EXPECT_TRUE(panel->isRequireAds);
    Seconds(0.3f);
    EXPECT_TRUE(Shown(panel->claimButton));
    EXPECT_TRUE(panel->requireAds->activeSelf());
    EXPECT_FALSE(panel->noRequireAds->activeSelf());
    EXPECT_FALSE(Shown(panel->skipButton));
    Seconds(0.8f);
    EXPECT_TRUE(Shown(panel->skipButton));

    panel->claimButton->Press();
    EXPECT_EQ(Profile().skinProfile.currentSkin, ImposterSkinType::BlueToiletPaperHat);
    // The report carries the reward row chosen after the grant.
    const std::string report = "reward_completed reward_item=" + std::to_string(Profile().nowRewardUnlock);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), report), analytics.end());
}

TEST_F(LevelRewardTest, SkippingGrantsNothingAndRestartsTheProgress) {
    Zelmar::Ads::AdManager::SetFakeAdsOverride(true);
    Build(3, 1);
    panel->SetInfos();
    // Past the 1 s shrink and the later arrival of the skip button, which the test above sees by
    // 2.15 s.
    Seconds(2.5f);
    panel->skipButton->Press();
    EXPECT_EQ(Profile().skinProfile.GetSkinInfo(ImposterSkinType::BlueToiletPaperHat).state, ItemState::Lock);
    // Skipping costs the gathered wins: the count drops from 3 to 0 and the cover is full again,
    // with the skin still locked.
    EXPECT_EQ(Profile().unlockRewardProcessValue, 0);
    EXPECT_TRUE(Profile().alreadyReward.empty());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

} // namespace
