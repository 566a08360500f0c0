/*
 * Checks the Gorlo trap's firing rhythm, its mirroring, and what its shots do to the player and to
 * walls. The tests place a Gorlo at a known spot and step simulated time, watching for active
 * GorloProjectile copies. The long run records when each shot appears by comparing the shots in
 * flight from one frame to the next. The others follow a single shot along its line or count the
 * hearts lost by a player standing in harm's way.
 */
#include "hazard_world.hpp"

#include "gameplay/gorlo.hpp"
#include "gameplay/gorlo_projectile.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace hazardtest {
namespace {

class GorloTest : public HazardWorld {
protected:
    // Instance ids of the shots in flight after the last Watch.
    std::set<int> flying;
    // Game time at which each shot appeared.
    std::vector<double> fired;

    // Compares the ids now in flight with those of the previous call and logs the current time for
    // each new one. It must run after every frame: a pooled shot that ends and is fired again
    // keeps its id, so it counts as new only if a call in between saw it gone.
    void Watch() {
        std::set<int> now;
        for (GorloProjectile* shot : Active<GorloProjectile>()) {
            const int id = shot->GetInstanceID();
            now.insert(id);
            if (flying.count(id) == 0) {
                fired.push_back(engine::Time::time);
            }
        }
        flying = now;
    }
};

TEST_F(GorloTest, FiresEveryTwoSecondsUntilItsLifeEndsThenReportsItsSpotOnce) {
    BuildScene();
    const engine::Vector3 spot{4.5f, 5.5f, 0.0f};
    Gorlo* gorlo = Place<Gorlo>(TrapType::Gorlo, spot, 10.0f);
    ASSERT_NE(gorlo, nullptr);
    const double placed = engine::Time::time;
    // The run goes one second past the ten-second life, so that a shot or a second removal after
    // the end would still be caught.
    while (engine::Time::time < placed + 11.0) {
        Frames(1);
        Watch();
    }

    // Attacks at 0, 2, 4, 6 and 8 seconds; the one due at 10 never comes.
    ASSERT_EQ(fired.size(), 5u);
    for (size_t i = 1; i < fired.size(); ++i) {
        // Shots can only appear on whole frames, so a gap may be off by one frame. The half frame
        // on top absorbs rounding.
        EXPECT_NEAR(fired[i] - fired[i - 1], Gorlo::ATTACK_INTERVAL, 1.5 * FRAME) << "shot " << i;
    }
    // The clips set the delay from the attack to the shot.
    EXPECT_GT(fired[0] - placed, 0.2);
    EXPECT_LT(fired[0] - placed, 0.6);

    ASSERT_EQ(Count("TrapDestroyEvent"), 1);
    // Other kinds of event may stand in the record, so the removal is searched for by type. The
    // count checked just before guarantees a match, which makes the dereference valid.
    const BusRecord& removal = *std::find_if(bus.begin(), bus.end(),
                                             [](const BusRecord& r) { return r.type == "TrapDestroyEvent"; });
    EXPECT_EQ(removal.trapType, TrapType::Gorlo);
    EXPECT_EQ(removal.position, spot);
    EXPECT_FALSE(gorlo->gameObject().activeInHierarchy());
    // Its muzzle flash went back with it or before.
    EXPECT_EQ(ActiveCopies("TrapEffect/Gorlo"), 0);
}

// One placement with the expected sign of the Gorlo's z scale and the x direction of its shot, -1
// for left and 1 for right.
struct GorloMirrorTestCase {
    engine::Vector3 spot;
    float scaleZSign;
    float shotDirectionX;
};

class GorloMirrorTest : public GorloTest, public ::testing::WithParamInterface<GorloMirrorTestCase> {};

TEST_P(GorloMirrorTest, MirroredOnTheLeftHalfItShootsTowardTheOtherSide) {
    const GorloMirrorTestCase& c = GetParam();
    SCOPED_TRACE(c.spot.x);
    BuildScene();
    Gorlo* gorlo = Place<Gorlo>(TrapType::Gorlo, c.spot, 10.0f);
    ASSERT_NE(gorlo, nullptr);
    EXPECT_EQ(std::copysign(1.0f, gorlo->transform().localScale().z), c.scaleZSign);
    ASSERT_TRUE(RunUntil([this] { return !Active<GorloProjectile>().empty(); }, 1.0f));
    GorloProjectile* shot = Active<GorloProjectile>().front();
    EXPECT_NEAR(shot->transform().forward().x, c.shotDirectionX, 1e-4f);
    const float x0 = shot->transform().position().x;
    Frames(10);
    // Multiplying by the expected direction lets one check serve both sides. A shot that moves
    // from x = 3 to x = 2 gives (2 - 3) * -1 = 1, which passes.
    EXPECT_GT((shot->transform().position().x - x0) * c.shotDirectionX, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GorloMirrorTest,
                         ::testing::Values(GorloMirrorTestCase{{4.5f, 5.5f, 0.0f}, 1.0f, -1.0f},
                                           GorloMirrorTestCase{{-4.5f, 5.5f, 0.0f}, -1.0f, 1.0f}));

TEST_F(GorloTest, AShotCostsAHeartFliesOnAndVanishesOnlyOnGround) {
    // Standing in the shot's line, between the Gorlo and the left wall.
    BuildScene({0.0f, 5.6f, 0.0f});
    GiveHearts();
    Place<Gorlo>(TrapType::Gorlo, {4.5f, 5.5f, 0.0f}, 10.0f);
    ASSERT_TRUE(RunUntil([this] { return !Active<GorloProjectile>().empty(); }, 1.0f));
    engine::Ref<GorloProjectile> shot(Active<GorloProjectile>().front());

    // The player stands at x = 0, so a shot beyond -0.6 has gone through them. That it is still
    // active shows that the hit did not use it up.
    ASSERT_TRUE(RunUntil([&] { return shot->transform().position().x < -0.6f; }, 2.0f));
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1);
    EXPECT_TRUE(shot->gameObject().activeInHierarchy());

    // The left wall's face is at x = -6.
    ASSERT_TRUE(RunUntil([&] { return !shot->gameObject().activeInHierarchy(); }, 2.0f));
    EXPECT_LT(shot->transform().position().x, -5.5f);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1);
}

TEST_F(GorloTest, StandingInATrapForThreeSecondsCostsAtMostTwoHearts) {
    const engine::Vector3 spot{4.5f, 5.5f, 0.0f};
    BuildScene({spot.x, spot.y, 0.0f});
    GiveHearts();
    Place<Gorlo>(TrapType::Gorlo, spot, 10.0f);
    Seconds(3.0f);
    // The check is exact, so it fails for a third lost heart as well as for fewer than two.
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 2);
}

} // namespace
} // namespace hazardtest
