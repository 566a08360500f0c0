/*
 * Runs the diving trap bird and the drop it releases through the shared hazard fixture. A placed
 * bird sinks at constant speed by Bird::DIVE_DEPTH, a SkreeDrop appears at its lowest point, and
 * the bird flies back to its spot, where a TrapDestroyEvent reports its removal. Simulated time
 * drives the tests, so their checks follow the order of the dive. They cover one whole run, the
 * harm done to a player below, and a pooled bird that is reused after its dive was cut short.
 */
#include "hazard_world.hpp"

#include "gameplay/bird.hpp"
#include "gameplay/skree_drop.hpp"

#include <cmath>

namespace hazardtest {
namespace {

class BirdTest : public HazardWorld {};

TEST_F(BirdTest, DivesEightUnitsDropsThenFliesBackAndVanishesFourSecondsAfterPlacing) {
    BuildScene();
    const engine::Vector3 spot{4.0f, 15.5f, 0.0f};
    Bird* bird = Place<Bird>(TrapType::SkreeBird, spot, 6.0f);
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->startpos, spot);
    const engine::Vector3 dropPoint{spot.x, spot.y - Bird::DIVE_DEPTH, spot.z};

    // Halfway down, at constant speed.
    Seconds(1.0f);
    EXPECT_NEAR(bird->transform().position().y, spot.y - 4.0f, 0.15f);
    EXPECT_TRUE(Active<SkreeDrop>().empty());

    // One second of the dive is left. Polling stops on the frame in which the drop appears, before
    // it has fallen, so both positions below can be compared exactly with dropPoint.
    ASSERT_TRUE(RunUntil([this] { return !Active<SkreeDrop>().empty(); }, 1.1f));
    SkreeDrop* drop = Active<SkreeDrop>().front();
    EXPECT_EQ(bird->transform().position(), dropPoint);
    EXPECT_EQ(drop->transform().position(), dropPoint);
    EXPECT_EQ(drop->trap.Get(), bird);
    EXPECT_EQ(drop->transform().localScale(), engine::Vector3::one());
    // The spawn point's rotation sends it straight down.
    EXPECT_NEAR(drop->transform().forward().y, -1.0f, 1e-4f);

    // It splats on the platform below it (top at y = 5.5) with a puff.
    const int clouds = ActiveCopies("Effect/Cloud");
    ASSERT_TRUE(RunUntil([&] { return !drop->gameObject().activeInHierarchy(); }, 1.0f));
    EXPECT_NEAR(drop->transform().position().y, 5.5f, 0.5f);
    EXPECT_EQ(ActiveCopies("Effect/Cloud"), clouds + 1);
    EXPECT_EQ(Count("TrapDestroyEvent"), 0);

    ASSERT_TRUE(RunUntil([this] { return Count("TrapDestroyEvent") == 1; }, 2.1f));
    EXPECT_FALSE(bird->gameObject().activeInHierarchy());
    EXPECT_EQ(bird->transform().position(), spot);
    EXPECT_EQ(bus.back().trapType, TrapType::SkreeBird);
    EXPECT_EQ(bus.back().position, spot);
}

TEST_F(BirdTest, TheDropHurtsThePlayerItFallsOn) {
    // Standing on the platform under the dive, just below the bird's lowest point.
    BuildScene({-4.0f, 5.5f, 0.0f});
    GiveHearts();
    Place<Bird>(TrapType::SkreeBird, {-4.0f, 15.5f, 0.0f}, 6.0f);
    // After two seconds the bird is at y = 15.5 - 8 = 7.5 and the drop is only leaving it, so no
    // heart is lost yet. The next half second lets it fall on the player.
    Seconds(2.0f);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP);
    Seconds(0.5f);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1);
}

TEST_F(BirdTest, RemovedMidDiveTheReusedBirdDivesFromItsNewSpot) {
    BuildScene();
    GiveHearts(1);
    Bird* bird = Place<Bird>(TrapType::SkreeBird, {4.0f, 15.5f, 0.0f}, 6.0f);
    Seconds(1.0f);
    Manager().EndGame();
    ASSERT_EQ(Count("ReviveEvent"), 1);
    EXPECT_FALSE(bird->gameObject().activeInHierarchy());

    GiveHearts();
    const engine::Vector3 spot{-2.5f, 16.5f, 0.0f};
    Bird* again = Place<Bird>(TrapType::SkreeBird, spot, 6.0f);
    // The test depends on getting the same copy back, because state left over from the first dive
    // can only show on a reused bird.
    ASSERT_EQ(again, bird);
    // The interrupted dive would have dropped at x = 4 one second from now.
    Seconds(1.5f);
    EXPECT_TRUE(Active<SkreeDrop>().empty());
    EXPECT_NEAR(bird->transform().position().x, spot.x, 1e-5f);
    ASSERT_TRUE(RunUntil([this] { return !Active<SkreeDrop>().empty(); }, 1.0f));
    EXPECT_NEAR(Active<SkreeDrop>().front()->transform().position().x, spot.x, 1e-5f);
    // The first event came from the removal at the revive offer, so a complete second run brings
    // the count to two.
    ASSERT_TRUE(RunUntil([this] { return Count("TrapDestroyEvent") == 2; }, 2.5f));
    EXPECT_EQ(bus.back().position, spot);
}

} // namespace
} // namespace hazardtest
