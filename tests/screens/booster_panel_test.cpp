/*
 * Tests the booster offer shown at level start and the gift panel that adds boosters to the stock.
 * A test builds the scene, sets the stock in the profile and then calls Play, since loading the
 * level is what fills the slots and freezes game time. Tapping a slot spends stock or goes through
 * an advertisement, then updates the profile, the HUD icon and the controllers, and raises a
 * UseBoosterEvent that the fixture records. The panel itself keeps moving while the time scale is
 * zero.
 */
#include "end_panels_fixture.hpp"

#include "screens/booter_slot_controller.hpp"

#include "gameplay/map_controller.hpp"
#include "gameplay/use_booster_event.hpp"

#include "core/event_manager.hpp"
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the slot id of each UseBoosterEvent, so a test can check which boosters were used and in
// what order.
class BoosterPanelTest : public endpanels::EndPanelsTest {
protected:
    void SetUp() override {
        EndPanelsTest::SetUp();
        Zelmar::Core::EventManager::Instance().AddListener(
            Zelmar::Core::EventDelegate<UseBoosterEvent>(this, [this](const UseBoosterEvent& e) {
                usedSlots.push_back(e.idSlotBooster);
            }));
    }
    void TearDown() override {
        // Removal passes the same owner with a null callable, so the owner pointer is what
        // identifies the listener. The lambda captures this fixture and must not stay registered
        // after it is destroyed.
        Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<UseBoosterEvent>(this, nullptr));
        EndPanelsTest::TearDown();
    }
    // The array counts from 0 but the events count from 1: this slot reports id 1 and the bonus
    // slot reports id 2.
    BooterSlotController& Shield() { return *boosters->slotBooster[0]; }
    BooterSlotController& Bonus() { return *boosters->slotBooster[1]; }
    int CountDown() { return Controller().countDownProcess->Current(); }
    bool Icon(const engine::Ref<engine::SceneObject>& icon) const { return icon->activeSelf(); }

    std::vector<int> usedSlots;
};

TEST_F(BoosterPanelTest, TheFirstTwoLevelsOfTheFirstChapterGoWithoutTheOffer) {
    Build();
    for (int level : {0, 1}) {
        // Both icons are switched on first, so finding them off afterwards proves that the level
        // load cleared them.
        hud->shieldIcon->SetActive(true);
        hud->bonusCoinIcon->SetActive(true);
        Play(1, level);
        EXPECT_FALSE(boosters->IsVisible()) << level;
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << level;
        EXPECT_FALSE(Icon(hud->shieldIcon)) << level;
        EXPECT_FALSE(Icon(hud->bonusCoinIcon)) << level;
    }
}

TEST_F(BoosterPanelTest, TheOfferFreezesTheLevelUntilSkippedAndShowsEachStock) {
    Build();
    Profile().shieldBooter = 2;
    Profile().bonusCoinBooter = 0;
    // Levels count from 0, so this is the third level of chapter 1 and the first one there to get
    // the offer.
    Play(1, 2);
    EXPECT_TRUE(boosters->IsVisible());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FALSE(boosters->autoHideAble);

    // The two slots show both states: stock in hand gives a green count and "Use", while an empty
    // stock gives a red zero and the free advertisement text.
    EXPECT_EQ(TextOf(Shield().boosterOwnValue), "2");
    EXPECT_EQ(Shield().boosterOwnValue->color(), Shield().green);
    EXPECT_EQ(TextOf(Shield().useStatusText), "Use");
    EXPECT_TRUE(Shield().useStatusText->gameObject().activeSelf());
    EXPECT_FALSE(Shield().freeAdsText->activeSelf());
    EXPECT_FALSE(Shield().needAds);
    EXPECT_EQ(TextOf(Bonus().boosterOwnValue), "0");
    EXPECT_EQ(Bonus().boosterOwnValue->color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(Bonus().useStatusText->gameObject().activeSelf());
    EXPECT_TRUE(Bonus().freeAdsText->activeSelf());
    EXPECT_TRUE(Bonus().needAds);

    const int count = CountDown();
    // With the time scale at 0 the countdown must not move, however long the frames run.
    Seconds(3.0f);
    EXPECT_EQ(CountDown(), count);

    boosters->skipBooster->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(boosters->IsVisible());
    // Just over one second gives exactly one tick, which shows that the countdown resumed without
    // catching up on the frozen time.
    Seconds(1.05f);
    EXPECT_EQ(CountDown(), count - 1);
}

TEST_F(BoosterPanelTest, UsingTheShieldFromStockTakesOneAndKeepsThePanelOpenForTheOtherSlot) {
    Build();
    Profile().shieldBooter = 2;
    Profile().bonusCoinBooter = 0;
    Play(1, 2);
    Seconds(0.5f); // the panel's fade-in takes no taps
    Shield().useBooster->Press();
    EXPECT_EQ(Profile().shieldBooter, 1);
    EXPECT_EQ(TextOf(Shield().boosterOwnValue), "1");
    EXPECT_TRUE(Tracked("use_booster booster=1"));
    EXPECT_EQ(usedSlots, std::vector<int>{1});
    EXPECT_TRUE(Controller().isUsingShield);
    EXPECT_TRUE(Icon(hud->shieldIcon));
    EXPECT_FALSE(Icon(hud->bonusCoinIcon));
    EXPECT_TRUE(Shield().AlreadyUseStatus());
    EXPECT_FALSE(Shield().useBooster->IsInteractable());
    EXPECT_TRUE(Shield().groupAlreadyUse->activeSelf());
    EXPECT_EQ(TextOf(Shield().useStatusText), "Used");

    // A used slot takes no second use.
    Shield().useBooster->Press();
    EXPECT_EQ(Profile().shieldBooter, 1);

    // The bonus slot's advertisement is not watched: the slot stays open.
    Bonus().useBooster->Press();
    EXPECT_FALSE(Bonus().AlreadyUseStatus());
    // Longer than the half second in which the panel closes once both slots are used, so a wrongly
    // started close would show here.
    Seconds(1.0f);
    EXPECT_TRUE(boosters->IsVisible());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FALSE(MapController::Instance().isUsingPointUp);
}

TEST_F(BoosterPanelTest, UsingBothClosesThePanelAFractionOfARealSecondLater) {
    Build();
    Profile().shieldBooter = 1;
    Profile().bonusCoinBooter = 0;
    Play(2, 0);
    Seconds(0.5f);
    Shield().useBooster->Press();
    // Set before the tap, because the bonus stock is 0 and the use has to be paid for by an
    // advertisement. The stock then stays at 0 instead of going negative.
    WatchAds(true);
    Bonus().useBooster->Press();
    EXPECT_EQ(Profile().bonusCoinBooter, 0);
    EXPECT_TRUE(Tracked("reward_completed"));
    EXPECT_EQ(usedSlots, (std::vector<int>{1, 2}));
    EXPECT_TRUE(MapController::Instance().isUsingPointUp);
    EXPECT_TRUE(Icon(hud->bonusCoinIcon));
    EXPECT_TRUE(boosters->autoHideAble);
    // The close delay ends between 0.4 and 0.5 seconds. It elapses while the time scale is still
    // 0, so it cannot depend on scaled game time.
    Seconds(0.4f);
    EXPECT_TRUE(boosters->IsVisible());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    Seconds(0.1f);
    EXPECT_FALSE(boosters->IsVisible());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(BoosterPanelTest, EveryLevelLoadOpensTheSlotsAgain) {
    Build();
    Profile().shieldBooter = 1;
    Play(2, 0);
    Seconds(0.5f);
    Shield().useBooster->Press();
    boosters->OnSkipClicked();
    Play(2, 0);
    Seconds(0.5f);
    EXPECT_TRUE(boosters->IsVisible());
    EXPECT_FALSE(Shield().AlreadyUseStatus());
    EXPECT_TRUE(Shield().useBooster->IsInteractable());
    EXPECT_FALSE(Shield().groupAlreadyUse->activeSelf());
    // The only shield was spent in the first run, so the slot is open again but now asks for an
    // advertisement.
    EXPECT_TRUE(Shield().needAds);
    EXPECT_FALSE(Icon(hud->shieldIcon));
}

TEST_F(BoosterPanelTest, ANegativeStockCountChangesNothing) {
    Build();
    Profile().shieldBooter = 3;
    Play(2, 0);
    // The slot must keep what the stock of 3 gave it at load: no advertisement and a visible use
    // text.
    Shield().CheckBoosterOwn(-1);
    EXPECT_FALSE(Shield().needAds);
    EXPECT_TRUE(Shield().useStatusText->gameObject().activeSelf());
}

TEST_F(BoosterPanelTest, AGiftShowsItsPictureAndGrowsTheStockOnlyOnTheTapOnce) {
    Build();
    const int bonus = Profile().bonusCoinBooter;
    win->queueBeforeFireWork = 1;
    // Gift id 2 is the bonus coin and selects picture index 1, matching the slot ids of the offer.
    gift->SetInfos(2);
    EXPECT_TRUE(gift->IsVisible());
    EXPECT_FALSE(gift->listBooster[0]->activeSelf());
    EXPECT_TRUE(gift->listBooster[1]->activeSelf());
    EXPECT_TRUE(gift->bGReward->activeSelf());
    EXPECT_EQ(Profile().bonusCoinBooter, bonus);
    Seconds(0.5f);
    gift->tabToContinue->Press();
    // The second tap must neither add another booster nor lower the queue again: the stock ends
    // one higher and the queue goes from 1 to 0, not to -1.
    gift->tabToContinue->Press();
    EXPECT_EQ(Profile().bonusCoinBooter, bonus + 1);
    EXPECT_FALSE(gift->bGReward->activeSelf());
    EXPECT_FALSE(gift->IsVisible());
    EXPECT_EQ(win->queueBeforeFireWork, 0);
}

} // namespace
