/*
 * Follows the Krompa trap and its saw through the throw, the hop onto the track, the legs between
 * the track's two ends and the removal of both. Most tests place a Krompa and wait for its saw,
 * and one throws a saw from the pool directly to fix the geometry. The saw's numOfMove counts
 * finished legs and is what the tests use to tell where in its run it is. The remaining cases
 * check each Krompa spot of the room, an end event in mid-track followed by reuse from the pools,
 * and contact with the player.
 */
#include "hazard_world.hpp"

#include "gameplay/krompa.hpp"
#include "gameplay/saw.hpp"

namespace hazardtest {
namespace {

class KrompaTest : public HazardWorld {
protected:
    // Steps until some saw is active and returns the first one, or null after three seconds. The
    // limit leaves room for the one-second attack delay and the clip before the throw. An older
    // saw still in flight could be returned instead, so callers must wait until it is gone.
    Saw* ThrownSaw() {
        if (!RunUntil([this] { return !Active<Saw>().empty(); }, 3.0f)) {
            return nullptr;
        }
        return Active<Saw>().front();
    }

    // Where the saw is each time it finishes a leg, in order.
    std::vector<engine::Vector3> RunLegs(Saw& saw, float maxSeconds) {
        std::vector<engine::Vector3> ends;
        // Counting starts from the legs already done, so only those finished from here on are
        // recorded.
        int seen = saw.numOfMove;
        RunUntil(
            [&] {
                if (saw.numOfMove > seen) {
                    seen = saw.numOfMove;
                    ends.push_back(saw.transform().position());
                }
                // The leg is noted before the saw's activity is tested, so one that ends on the
                // poll that stops the run is not lost. A timeout is not reported, and callers
                // notice it by the number of ends they get back.
                return !saw.gameObject().activeInHierarchy();
            },
            maxSeconds);
        return ends;
    }
};

// One placement and the end of the track nearest to it: point2 for the spot on the right, point1
// for the one on the left.
struct KrompaSawStartTestCase {
    engine::Vector3 spot;
    bool startsAtPoint2;
};

class KrompaSawStartTest : public KrompaTest, public ::testing::WithParamInterface<KrompaSawStartTestCase> {};

TEST_P(KrompaSawStartTest, TheSawStartsAtTheNearerEndAndRunsEndStartEndThenGoesWithItsKrompa) {
    const KrompaSawStartTestCase& c = GetParam();
    SCOPED_TRACE(c.spot.x);
    BuildScene();
    Krompa* krompa = Place<Krompa>(TrapType::Krompa, c.spot, 9.0f);
    ASSERT_NE(krompa, nullptr);
    const double placed = engine::Time::time;
    Saw* saw = ThrownSaw();
    ASSERT_NE(saw, nullptr);
    // The attack comes a second after the placement, the saw with its clip.
    EXPECT_GT(engine::Time::time - placed, Krompa::ATTACK_DELAY);
    ASSERT_EQ(saw->maxNumOfMove, 3);
    // With both ends derived from the case, the same sequence of legs can be checked on either
    // side of the room.
    const engine::Vector3 start = c.startsAtPoint2 ? saw->point2 : saw->point1;
    const engine::Vector3 end = c.startsAtPoint2 ? saw->point1 : saw->point2;
    EXPECT_EQ(saw->startPoint, start);
    EXPECT_EQ(saw->endPoint, end);

    // The hop has to finish exactly on the start point. It is no leg of its own, so the counter
    // must still be 0 when the saw gets there.
    ASSERT_TRUE(RunUntil([&] { return saw->transform().position() == start; }, 2.0f));
    EXPECT_EQ(saw->numOfMove, 0);
    const std::vector<engine::Vector3> legs = RunLegs(*saw, 10.0f);
    EXPECT_EQ(legs, (std::vector<engine::Vector3>{end, start, end}));
    EXPECT_FALSE(saw->gameObject().activeInHierarchy());
    EXPECT_FALSE(krompa->gameObject().activeInHierarchy());
    ASSERT_EQ(Count("TrapDestroyEvent"), 1);
    EXPECT_EQ(bus.back().trapType, TrapType::Krompa);
    EXPECT_EQ(bus.back().position, c.spot);
}

INSTANTIATE_TEST_SUITE_P(Cases, KrompaSawStartTest,
                         ::testing::Values(KrompaSawStartTestCase{{4.5f, 5.5f, 0.0f}, true},
                                           KrompaSawStartTestCase{{-4.5f, 5.5f, 0.0f}, false}));

TEST_F(KrompaTest, TheSawRunsAlongItsKrompasRowAndLeavesItsHand) {
    // Every Krompa spot of the room: the saw's track is the row the Krompa
    // stands on, not the floor, and the saw is no longer in its hand.
    BuildScene();
    const auto& spots = room.map->trapTransforms.at(TrapType::Krompa);
    // Without at least one spot the loop below would pass without checking anything.
    ASSERT_FALSE(spots.empty());
    for (const auto& spot : spots) {
        const engine::Vector3 at = spot->position();
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        Krompa* krompa = Place<Krompa>(TrapType::Krompa, at, 9.0f);
        ASSERT_NE(krompa, nullptr);
        ASSERT_TRUE(krompa->sawView);
        EXPECT_TRUE(krompa->sawView->activeInHierarchy()) << "in hand before the throw";
        Saw* saw = ThrownSaw();
        ASSERT_NE(saw, nullptr);
        EXPECT_FLOAT_EQ(saw->startPoint.y, at.y + krompa->sawTrackHeight);
        EXPECT_FLOAT_EQ(saw->endPoint.y, at.y + krompa->sawTrackHeight);
        EXPECT_GT(saw->startPoint.y, room.respawnPoint->position().y + 2.0f) << "the track is off the floor";
        EXPECT_FALSE(krompa->sawView->activeInHierarchy()) << "thrown, yet still shown in hand";
        // The next round must not begin before this Krompa is gone. Its saw would otherwise still
        // be active, and ThrownSaw could return it in place of the new one.
        ASSERT_TRUE(RunUntil([&] { return !krompa->gameObject().activeInHierarchy(); }, 12.0f));
    }
}

TEST_F(KrompaTest, EqualDistancesStartTheTrackAtPoint2AndTheHopIsClamped) {
    BuildScene();
    auto* saw = dynamic_cast<Saw*>(Pool().SpawnProjectile(TrapType::Krompa));
    ASSERT_NE(saw, nullptr);
    saw->SetInfo(nullptr, TrapType::Krompa);
    // Both ends lie 4 across and 13 down from the throw point, so their distances are equal, the
    // square root of 16 + 169 or about 13.6, and only the tie rule decides the start.
    saw->point1 = {-4.0f, -3.0f, 0.0f};
    saw->point2 = {4.0f, -3.0f, 0.0f};
    const engine::Vector3 from{0.0f, 10.0f, 0.0f};
    saw->transform().SetPosition(from);
    saw->Throw(from);
    EXPECT_EQ(saw->startPoint, saw->point2);
    EXPECT_EQ(saw->endPoint, saw->point1);
    // d = 13.6: the hop takes the longest time allowed.
    const double thrown = engine::Time::time;
    ASSERT_TRUE(RunUntil([&] { return saw->transform().position() == saw->point2; }, 3.0f));
    EXPECT_NEAR(engine::Time::time - thrown, Saw::MAX_HOP_SECONDS, 1.5 * FRAME);
}

TEST_F(KrompaTest, AnEndEventMidTrackReturnsBothOnceAndTheReusedSawRunsFresh) {
    BuildScene();
    GiveHearts(1);
    Krompa* krompa = Place<Krompa>(TrapType::Krompa, {4.5f, 5.5f, 0.0f}, 9.0f);
    Saw* saw = ThrownSaw();
    ASSERT_NE(saw, nullptr);
    // Two finished legs put the saw on its third and last one, and the 30 frames that follow take
    // it half a second into that leg before the level is stopped.
    ASSERT_TRUE(RunUntil([&] { return saw->numOfMove == 2; }, 10.0f));
    Frames(30);
    // The last heart: the revive offer ends the level for now.
    Manager().EndGame();
    ASSERT_EQ(Count("ReviveEvent"), 1);
    EXPECT_FALSE(saw->gameObject().activeInHierarchy());
    EXPECT_FALSE(krompa->gameObject().activeInHierarchy());
    EXPECT_EQ(Count("TrapDestroyEvent"), 1);

    // Long past where the interrupted leg would have ended: nothing more.
    Seconds(4.0f);
    EXPECT_EQ(Count("TrapDestroyEvent"), 1);

    // The same copies come back from their pools and run a whole track.
    GiveHearts();
    Krompa* again = Place<Krompa>(TrapType::Krompa, {4.5f, 5.5f, 0.0f}, 9.0f);
    EXPECT_EQ(again, krompa);
    Saw* reused = ThrownSaw();
    ASSERT_EQ(reused, saw);
    // A count left at 2 from the interrupted run would make the reused saw stop after a single
    // leg.
    EXPECT_EQ(reused->numOfMove, 0);
    ASSERT_TRUE(RunUntil([&] { return reused->transform().position() == reused->startPoint; }, 2.0f));
    EXPECT_EQ(RunLegs(*reused, 10.0f).size(), 3u);
    // One event from the interrupted Krompa and one from the complete run. A third would mean that
    // something of the first run had survived.
    EXPECT_EQ(Count("TrapDestroyEvent"), 2);
}

TEST_F(KrompaTest, TouchingTheSawCostsAHeartAndTheSawRunsOn) {
    // In the middle of the Krompa's row, where its saw runs.
    BuildScene({0.0f, 5.5f, 0.0f});
    GiveHearts();
    Place<Krompa>(TrapType::Krompa, {4.5f, 5.5f, 0.0f}, 9.0f);
    Saw* saw = ThrownSaw();
    ASSERT_NE(saw, nullptr);
    // The saw starts at the right end, nearest its Krompa, and passes the player at x = 0 on its
    // way left. At x = -1 the contact is over, so the heart count is settled.
    ASSERT_TRUE(RunUntil([&] { return saw->transform().position().x < -1.0f; }, 6.0f));
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1);
    EXPECT_TRUE(saw->gameObject().activeInHierarchy());
}

} // namespace
} // namespace hazardtest
