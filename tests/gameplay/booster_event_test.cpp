/*
 * Checks that using a booster in the level reaches the game controller and the spawner through one
 * event. Trigger fills a shared record and sends it to the listeners, which switch on the shield
 * or the bonus coin. The other tests then look at what each booster changes in play.
 */
#include "hazard_world.hpp"

#include "gameplay/use_booster_event.hpp"

namespace hazardtest {
namespace {

class UseBoosterEventTest : public HazardWorld {};

TEST_F(UseBoosterEventTest, OneSharedRecordCarriesEachUseToTheLevel) {
    BuildScene();
    Play(1, 1);
    int heard = 0;
    int lastSlot = 0;
    // The callback holds references to this test's locals, so it must be removed before the test
    // returns. The listener is keyed by this, which is why the removal at the end can pass a null
    // callback.
    Zelmar::Core::EventManager::Instance().AddListener(
        Zelmar::Core::EventDelegate<UseBoosterEvent>(this, [&](const UseBoosterEvent& r) {
            heard += 1;
            lastSlot = r.idSlotBooster;
        }));

    ASSERT_FALSE(Controller().isUsingShield);
    ASSERT_FALSE(Spawner().isUsingPointUp);
    UseBoosterEvent::Trigger(UseBoosterEvent::SHIELD_SLOT);
    const UseBoosterEvent* record = UseBoosterEvent::Instance();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(lastSlot, 1);
    EXPECT_TRUE(Controller().isUsingShield);
    EXPECT_FALSE(Spawner().isUsingPointUp);

    UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT);
    // The second use refills the same record, so a kept pointer shows slot 2 and no longer slot 1.
    EXPECT_EQ(UseBoosterEvent::Instance(), record);
    EXPECT_EQ(record->idSlotBooster, 2);
    EXPECT_EQ(lastSlot, 2);
    EXPECT_TRUE(Spawner().isUsingPointUp);
    EXPECT_EQ(heard, 2);

    // Both last until the next level load.
    Play(1, 1);
    EXPECT_FALSE(Controller().isUsingShield);
    EXPECT_FALSE(Spawner().isUsingPointUp);
    Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<UseBoosterEvent>(this, nullptr));
}

TEST_F(UseBoosterEventTest, TheShieldAbsorbsTheNextHit) {
    BuildScene();
    Play(1, 1);
    UseBoosterEvent::Trigger(UseBoosterEvent::SHIELD_SLOT);
    Manager().EndGame();
    EXPECT_EQ(Controller().playerHp, GameController::START_HP);
}

TEST_F(UseBoosterEventTest, WithTheBonusCoinTheSpawnerPlacesTwoDiamondsForOne) {
    BuildScene();
    Play(1, 1);
    UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT);
    const int before = Spawner().numOfDiamond;
    Spawner().SpawnPoint();
    // Even with the bonus on, one call to SpawnPoint raises the count by one.
    EXPECT_EQ(Spawner().numOfDiamond, before + 1);
    // A removal that leaves none brings two at once.
    Spawner().numOfDiamond = 1;
    Spawner().DestroyDiamond(Spawner().platformDiamondIds.front());
    // The count goes from 1 to 0 with the removal, and the two new diamonds bring it to 2.
    EXPECT_EQ(Spawner().numOfDiamond, 2);
}

} // namespace
} // namespace hazardtest
