/*
 * Places one trap on the character and follows its hearts over three seconds, to show that lasting
 * contact costs a heart at the first touch and another only once a grace period has passed.
 */
#include "gameplay/player_controller.hpp"

#include "room_fixture.hpp"

#include "gameplay/game_controller.hpp"

namespace {

using room::CharacterTest;

class PlayerHazardTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // A level without traps of its own.
        LevelUnitData& row = levels->levels[1][1];
        row.MaxTrap = 0;
        row.PointInterval = 1000.0f;
        // Both tables get the edited row, so it applies whichever of the two the level is read
        // from.
        levels->easyLevels = levels->levels;
    }
};

TEST_F(PlayerHazardTest, StandingInATrapCostsAtMostOneHeartPerTwoSeconds) {
    Play(1, 1);
    Frames(20);
    ASSERT_EQ(Controller().playerHp, GameController::START_HP);
    Trap* trap = Manager().objectPool->SpawnTrap(TrapType::Zindle);
    ASSERT_NE(trap, nullptr);
    trap->transform().SetPosition(Body().position() + engine::Vector3(0.0f, 0.5f, 0.0f));
    trap->SetInfo(TrapType::Zindle, 100.0f, false);

    Seconds(0.1f);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1) << "the touch costs a heart";
    Seconds(1.8f);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1) << "still inside the grace period";
    // The checks fall at about 0.1, 1.9 and 3.0 seconds. With a hit at the touch and the next two
    // seconds later, the hearts lost are 1, 1 and 2.
    Seconds(1.1f);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 2) << "three seconds inside cost two hearts";
    EXPECT_EQ(Count("ReviveEvent"), 0);
}

} // namespace
