/*
 * Follows the Gorlina trap and its bouncing bomb from the throw to their common end. Each test
 * builds the hazard scene, then either places a Gorlina and waits for its bomb or takes a bomb
 * straight from the pool and sets it up by hand. A bomb linked to a trap takes that trap with it
 * when it explodes, while one set up with a null trap leaves the placed Gorlina standing. The
 * tests also check the throw's direction on both halves of the room, the mirrored bounces and the
 * way a bomb hurts the player.
 */
#include "hazard_world.hpp"

#include "gameplay/bomb.hpp"
#include "gameplay/gorlina.hpp"

#include "engine/math/mathf.hpp"

#include <cmath>

namespace hazardtest {
namespace {

class GorlinaTest : public HazardWorld {
protected:
    // Steps the game until some bomb is active and returns the first one, or null after three
    // seconds. Callers must have no other bomb in flight, or they may get the wrong one.
    Bomb* ThrownBomb() {
        if (!RunUntil([this] { return !Active<Bomb>().empty(); }, 3.0f)) {
            return nullptr;
        }
        return Active<Bomb>().front();
    }
};

// One placement with the sign expected on the Gorlina's z scale, which carries the mirroring, and
// the unit direction in which its bomb should leave.
struct GorlinaThrowTestCase {
    engine::Vector3 spot;
    float scaleZSign;
    engine::Vector3 direction;
};

class GorlinaThrowTest : public GorlinaTest, public ::testing::WithParamInterface<GorlinaThrowTestCase> {};

TEST_P(GorlinaThrowTest, ThrowsDownTowardTheCentreFromTheRightAndUpFromTheMirroredLeft) {
    const GorlinaThrowTestCase& c = GetParam();
    SCOPED_TRACE(c.spot.x);
    BuildScene();
    Gorlina* gorlina = Place<Gorlina>(TrapType::Gorlina, c.spot, 9.0f);
    ASSERT_NE(gorlina, nullptr);
    EXPECT_EQ(std::copysign(1.0f, gorlina->transform().localScale().z), c.scaleZSign);
    Bomb* bomb = ThrownBomb();
    ASSERT_NE(bomb, nullptr);
    const engine::Vector3 forward = bomb->transform().forward();
    EXPECT_NEAR(forward.x, c.direction.x, 1e-4f);
    EXPECT_NEAR(forward.y, c.direction.y, 1e-4f);
    EXPECT_NEAR(bomb->transform().position().z, 0.0f, 1e-6f);
    EXPECT_EQ(bomb->trap.Get(), gorlina);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GorlinaThrowTest,
    ::testing::Values(
        GorlinaThrowTestCase{{4.5f, 5.5f, 0.0f}, 1.0f, {-std::sqrt(0.5f), -std::sqrt(0.5f), 0.0f}},
        GorlinaThrowTestCase{{-4.5f, 5.5f, 0.0f}, -1.0f, {std::sqrt(0.5f), std::sqrt(0.5f), 0.0f}}));

TEST_F(GorlinaTest, TheBombMirrorsOffWallsThenExplodesWithItsGorlinaOnTheNextFrame) {
    BuildScene();
    const engine::Vector3 spot{4.5f, 5.5f, 0.0f};
    Gorlina* gorlina = Place<Gorlina>(TrapType::Gorlina, spot, 9.0f);
    Bomb* bomb = ThrownBomb();
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->maxNumOfBouncing, 3);

    // Each bounce turns the bomb to the mirror image of its course about the
    // wall it met (here axis-aligned walls: one component flips).
    int bounces = 0;
    engine::Vector3 before = bomb->transform().forward();
    while (bounces < bomb->maxNumOfBouncing) {
        ASSERT_TRUE(RunUntil([&] { return bomb->numOfBouncing > bounces; }, 10.0f)) << "bounce " << bounces + 1;
        ASSERT_EQ(bomb->numOfBouncing, bounces + 1);
        const engine::Vector3 after = bomb->transform().forward();
        // A flipped component cancels in the sum while the other stays equal. For example,
        // (-0.707, -0.707) off a floor becomes (-0.707, 0.707): the y values add up to 0 and the x
        // values differ by 0, so flippedY holds.
        const bool flippedX = std::fabs(after.x + before.x) < 1e-3f && std::fabs(after.y - before.y) < 1e-3f;
        const bool flippedY = std::fabs(after.y + before.y) < 1e-3f && std::fabs(after.x - before.x) < 1e-3f;
        EXPECT_TRUE(flippedX || flippedY) << "bounce " << bounces + 1;
        before = after;
        bounces += 1;
        EXPECT_TRUE(gorlina->gameObject().activeInHierarchy());
        EXPECT_EQ(Count("TrapDestroyEvent"), 0);
    }

    // Taken right after the third bounce and before the next step, so that the later comparison
    // can show whether the bomb moved on the frame in which it exploded.
    const engine::Vector3 lastPosition = bomb->transform().position();
    const int cloudsBefore = ActiveCopies("Effect/Cloud");
    Frames(1);
    EXPECT_FALSE(bomb->gameObject().activeInHierarchy());
    EXPECT_FALSE(gorlina->gameObject().activeInHierarchy());
    ASSERT_EQ(Count("TrapDestroyEvent"), 1);
    EXPECT_EQ(bus.back().trapType, TrapType::Gorlina);
    EXPECT_EQ(bus.back().position, spot);
    // The frame number ties the trap's removal to the very step in which the bomb exploded, not
    // merely to some time after the last bounce.
    EXPECT_EQ(bus.back().frame, engine::Time::frameCount);
    EXPECT_EQ(ActiveCopies("Effect/EggExplosion"), 1);
    EXPECT_EQ(ActiveCopies("Effect/Cloud"), cloudsBefore + 1);
    // The bomb did not move on its last frame.
    EXPECT_EQ(bomb->transform().position(), lastPosition);
    // The counter is already back at zero on the inactive bomb, so the next user of this pooled
    // copy starts with its full number of bounces.
    EXPECT_EQ(bomb->numOfBouncing, 0);
}

TEST_F(GorlinaTest, ABossBombRemovesNoTrap) {
    BuildScene();
    Gorlina* gorlina = Place<Gorlina>(TrapType::Gorlina, {4.5f, 5.5f, 0.0f}, 9.0f);
    // The placed Gorlina has its own bomb in flight by now, so a loose bomb that removed a Gorlina
    // by kind rather than by link would be noticed.
    ASSERT_NE(ThrownBomb(), nullptr);
    // A second bomb with no trap, as the Gorlina boss throws them.
    auto* loose = dynamic_cast<Bomb*>(Pool().SpawnProjectile(TrapType::Gorlina));
    ASSERT_NE(loose, nullptr);
    loose->SetInfo(nullptr, TrapType::Gorlina);
    // A quarter turn about x makes the bomb's course vertical, and with a single bounce allowed
    // its end comes within a few seconds.
    loose->transform().SetPositionAndRotation({0.0f, 12.0f, 0.0f}, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    loose->maxNumOfBouncing = 1;
    ASSERT_TRUE(RunUntil([&] { return !loose->gameObject().activeInHierarchy(); }, 5.0f));
    EXPECT_TRUE(gorlina->gameObject().activeInHierarchy());
    EXPECT_EQ(Count("TrapDestroyEvent"), 0);
}

TEST_F(GorlinaTest, StandingInTheBombHurtsButTouchingItAloneDoesNot) {
    BuildScene();
    GiveHearts();
    auto* bomb = dynamic_cast<Bomb*>(Pool().SpawnProjectile(TrapType::Gorlina));
    ASSERT_NE(bomb, nullptr);
    bomb->SetInfo(nullptr, TrapType::Gorlina);
    // Without speed the bomb stays where it is put, overlapping the player, so contact lasts from
    // one step to the next.
    bomb->speed = 0.0f;
    bomb->transform().SetPosition({0.0f, 12.6f, 0.0f});
    playerObject->transform().SetPosition({0.0f, 12.0f, 0.0f});
    // The first step reports the entry only; the second is the first stay.
    Frames(1);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP);
    // Five more frames of contact cost exactly one heart, so the hit must not repeat on every
    // step.
    Frames(5);
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1);
}

} // namespace
} // namespace hazardtest
