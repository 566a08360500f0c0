/*
 * Drives a CharacterMover against box platforms, walls, triggers and other movers, and checks
 * where it stops and which contact flags it reports. SetUp places the hero above one platform; the
 * tests then call Move directly, mostly without running frames, and read the position,
 * collisionFlags, isGrounded and velocity that the move left behind. Whether a platform holds the
 * hero depends on its layer and the ignore matrix, so tests switch a platform between solid and
 * passing by changing its layer alone. Expected heights follow from the capsule: standing on a
 * surface at height h puts the position at h + 1.
 */
#include "engine_fixture.hpp"

#include "engine/physics/box_collider.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

using engine::BoxCollider;
using engine::CharacterMover;
using engine::CollisionFlags;
using engine::HasFlags;
using engine::Physics;
using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr float EPS = 1e-3f;
// The hero's layer is not set in SetUp, so the tests count on a new object being on layer 0.
// Layers 0 and 14 are made to ignore each other there, while 0 and 12 still collide.
constexpr int PLAYER_LAYER = 0;
constexpr int SOLID_PLATFORM = 12;
constexpr int PASSING_PLATFORM = 14;

// A character (capsule radius 0.5, height 2: feet 1 below its position) and
// a platform whose top is at y = 0.
class PhysicsMoverTest : public EngineTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called by hand, before the matrix
        // and the scene are touched.
        EngineTest::SetUp();
        Physics::IgnoreLayerCollision(PLAYER_LAYER, PASSING_PLATFORM);
        hero = SceneObject::Create("hero");
        hero->transform().SetPosition({0.0f, 3.0f, 0.0f});
        mover = &hero->AddComponent<CharacterMover>(Vector3::zero(), 0.5f, 2.0f);
        platform = SceneObject::Create("platform");
        platform->transform().SetPosition({0.0f, -0.25f, 0.0f});
        platform->SetLayer(SOLID_PLATFORM);
        platform->AddComponent<BoxCollider>(Vector3::zero(), Vector3(4.0f, 0.5f, 1.0f));
    }
    Vector3 Position() const { return hero->transform().position(); }
    // Falls like the player does: a fixed downward step per frame.
    void Fall(int frames, float step = 0.2f) {
        // A positive step moves down. From the start at y = 3 the feet are at 2, so ten steps of
        // 0.2 bring them to the platform and later steps are blocked.
        for (int i = 0; i < frames; ++i) {
            mover->Move({0.0f, -step, 0.0f});
        }
    }
    SceneObject* hero = nullptr;
    CharacterMover* mover = nullptr;
    SceneObject* platform = nullptr;
};

TEST_F(PhysicsMoverTest, FallsOntoASolidPlatformAndStandsOnIt) {
    // Five steps reach y = 2 with the feet at 1, still in free air, so no flag may be set yet.
    Fall(5);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_EQ(mover->collisionFlags(), CollisionFlags::None);
    Fall(15);
    EXPECT_NEAR(Position().y, 1.0f, EPS);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_EQ(mover->collisionFlags(), CollisionFlags::Below);
    // Walking along it keeps it grounded (the ground lies within the skin).
    CollisionFlags walk = mover->Move({0.3f, 0.0f, 0.0f});
    EXPECT_EQ(walk, CollisionFlags::Below);
    EXPECT_NEAR(Position().x, 0.3f, EPS);
    EXPECT_NEAR(Position().y, 1.0f, EPS);
}

TEST_F(PhysicsMoverTest, OnlyThePlatformOnTheSolidLayerHoldsTheCharacter) {
    struct Case {
        int layer;
        bool holds;
    };
    // The solid layer comes a second time to show that the switch also works back from passing to
    // solid.
    for (Case c : {Case{SOLID_PLATFORM, true}, Case{PASSING_PLATFORM, false}, Case{SOLID_PLATFORM, true}}) {
        SCOPED_TRACE(c.layer);
        hero->transform().SetPosition({0.0f, 3.0f, 0.0f});
        platform->SetLayer(c.layer);
        Fall(30);
        EXPECT_EQ(mover->isGrounded(), c.holds);
        if (c.holds) {
            EXPECT_NEAR(Position().y, 1.0f, EPS);
        } else {
            // Nothing stops the fall, so the full 6 units are covered and the hero ends at y = -3.
            EXPECT_NEAR(Position().y, 3.0f - 30 * 0.2f, EPS);
        }
    }
}

TEST_F(PhysicsMoverTest, AMatrixChangeWhileInsideAPlatformLiftsTheCharacterOnTop) {
    // Jumping up through a passing platform, then it becomes the solid one
    // while the feet are still just inside it.
    platform->SetLayer(PASSING_PLATFORM);
    // The feet are at -0.1, which is 0.1 inside the platform. The move asks for another 0.05 down,
    // yet must end with the overlap removed and the feet at 0.
    hero->transform().SetPosition({0.0f, 0.9f, 0.0f});
    platform->SetLayer(SOLID_PLATFORM);
    mover->Move({0.0f, -0.05f, 0.0f});
    EXPECT_NEAR(Position().y, 1.0f, EPS);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(PhysicsMoverTest, AFastFallDoesNotTunnelThroughAThinPlatform) {
    platform->transform().SetLocalScale({1.0f, 0.2f, 1.0f}); // 0.1 thick, top at -0.2
    // After one step the feet are at 0.5; the next would put them at -1, past the underside at
    // -0.3. The path has to be checked, not just its end, to stop at -0.2 + 1 = 0.8.
    Fall(4, 1.5f);
    EXPECT_NEAR(Position().y, 0.8f, EPS);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(PhysicsMoverTest, SlidesAlongAWallAndBumpsItsHeadOnACeiling) {
    SceneObject* wall = SceneObject::Create("wall");
    wall->transform().SetPosition({3.0f, 3.0f, 0.0f});
    wall->AddComponent<BoxCollider>(Vector3::zero(), Vector3(1.0f, 10.0f, 1.0f)); // face at x = 2.5
    CollisionFlags f = CollisionFlags::None;
    for (int i = 0; i < 10; ++i) {
        // Ten moves ask for 5 along x, but the radius of 0.5 stops the centre at 2.5 - 0.5 = 2.
        // The upward part still adds up to 1, from 3 to 4.
        f = mover->Move({0.5f, 0.1f, 0.0f});
    }
    EXPECT_TRUE(HasFlags(f, CollisionFlags::Sides));
    EXPECT_NEAR(Position().x, 2.0f, EPS);
    EXPECT_NEAR(Position().y, 4.0f, EPS) << "the motion along the wall is kept";

    SceneObject* ceiling = SceneObject::Create("ceiling");
    ceiling->transform().SetPosition({0.0f, 6.0f, 0.0f});
    ceiling->AddComponent<BoxCollider>(Vector3::zero(), Vector3(4.0f, 1.0f, 1.0f)); // underside at 5.5
    // Back at x = 0 the hero is clear of the wall, so the flags can be exactly Above. The head is
    // 1 above the position and meets the ceiling at 5.5 - 1 = 4.5.
    hero->transform().SetPosition({0.0f, 4.0f, 0.0f});
    f = mover->Move({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(f, CollisionFlags::Above);
    EXPECT_NEAR(Position().y, 4.5f, EPS);
    EXPECT_FALSE(mover->isGrounded());
}

TEST_F(PhysicsMoverTest, TriggersAndItsOwnPartsNeverBlockIt) {
    SceneObject* pickup = SceneObject::Create("pickup");
    // The pickup fills y from 1.25 to 1.75, right in the path of the fall.
    pickup->transform().SetPosition({0.0f, 1.5f, 0.0f});
    pickup->AddComponent<BoxCollider>(Vector3::zero(), Vector3(3.0f, 0.5f, 1.0f)).SetIsTrigger(true);
    // A solid shield sphere carried as a child.
    SceneObject* shield = SceneObject::Create("shield", &hero->transform());
    // The sphere reaches 0.2 below the feet. Landing at 1.0 and not 1.2 shows that a child's
    // collider neither blocks the mover nor holds it up.
    shield->AddComponent<engine::SphereCollider>(Vector3::zero(), 1.2f);
    Fall(20);
    EXPECT_NEAR(Position().y, 1.0f, EPS);
}

TEST_F(PhysicsMoverTest, ADisabledMoverOrOneOnAnInactiveObjectIgnoresMove) {
    Fall(20);
    ASSERT_TRUE(mover->isGrounded());
    mover->SetEnabled(false);
    EXPECT_EQ(mover->Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_NEAR(Position().x, 0.0f, EPS);
    EXPECT_TRUE(mover->isGrounded()) << "the last real move's state stays";
    // Placed by hand while disabled (a respawn), then enabled again.
    hero->transform().SetPosition({0.0f, -3.5f, 0.0f});
    mover->SetEnabled(true);
    // The move must start from the position written by hand. At -3.5 the head is at -2.5, below
    // the platform, so the step down is free.
    mover->Move({0.0f, -0.1f, 0.0f});
    EXPECT_NEAR(Position().y, -3.6f, EPS);

    hero->SetActive(false);
    EXPECT_EQ(mover->Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_NEAR(Position().x, 0.0f, EPS);
}

TEST_F(PhysicsMoverTest, VelocityIsTheDistanceMovedOverTheFrameTime) {
    Frames(1);
    ASSERT_GT(engine::Time::deltaTime, 0.0f);
    mover->Move({0.1f, 0.0f, 0.0f});
    // The tolerance is wider than EPS because dividing by a short frame time magnifies small
    // position errors.
    EXPECT_NEAR(mover->velocity().x, 0.1f / engine::Time::deltaTime, 1e-2f);
    // Blocked motion is not velocity.
    hero->transform().SetPosition({0.0f, 1.0f, 0.0f});
    mover->Move({0.0f, -0.5f, 0.0f});
    EXPECT_NEAR(mover->velocity().y, 0.0f, 1e-2f);
    // With time stopped there is no frame time to divide by, so the velocity must be exactly zero
    // although the move still asks for 0.1.
    engine::Time::timeScale = 0.0f;
    Frames(1);
    mover->Move({0.1f, 0.0f, 0.0f});
    EXPECT_EQ(mover->velocity(), Vector3::zero());
}

TEST_F(PhysicsMoverTest, OtherMoversAreSolidToo) {
    SceneObject* other = SceneObject::Create("other");
    // The other's head is at 2, just where the hero's feet start, so none of the downward steps
    // may move it.
    other->transform().SetPosition({0.0f, 1.0f, 0.0f});
    other->AddComponent<CharacterMover>(Vector3::zero(), 0.5f, 2.0f);
    Fall(20);
    EXPECT_NEAR(Position().y, 3.0f, EPS) << "stands on the other's head";
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(PhysicsMoverTest, JumpsUpThroughAPassingPlatformAndLandsOnItOnceItTurnsSolid) {
    // The room's rule: the platform the feet ray hits is solid, the rest pass.
    SceneObject* upper = SceneObject::Create("upper");
    upper->transform().SetPosition({0.0f, 2.75f, 0.0f}); // top at 3
    upper->SetLayer(PASSING_PLATFORM);
    upper->AddComponent<BoxCollider>(Vector3::zero(), Vector3(4.0f, 0.5f, 1.0f));
    const int platforms = (1 << SOLID_PLATFORM) | (1 << PASSING_PLATFORM);
    auto feetRay = [&]() -> SceneObject* {
        engine::RaycastHit hit;
        // The ray starts 0.1 above the feet, so its origin stays outside a platform the hero
        // stands on; from inside, that platform would be skipped.
        Vector3 feet = Position() + Vector3(0.0f, -0.9f, 0.0f);
        return Physics::Raycast(feet, Vector3::down(), hit, 1.0f, platforms) ? &hit.collider->gameObject()
                                                                             : nullptr;
    };
    auto setSolid = [&](SceneObject* solid) {
        for (SceneObject* p : {platform, upper}) {
            // Exactly one of the two platforms is solid after this call.
            p->SetLayer(p == solid ? SOLID_PLATFORM : PASSING_PLATFORM);
        }
    };

    hero->transform().SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(feetRay(), platform);
    // Rising: the feet pass inside the upper platform, whose inside the ray
    // ignores, so the lower one stays the solid one.
    for (int i = 0; i < 14; ++i) {
        // With nothing in reach the layers stay as they are, so the last platform found remains
        // solid. While rising, the ray first finds the upper platform at y = 4, when its origin is
        // at 3.1 and the feet are level with the top at 3.
        if (SceneObject* under = feetRay()) {
            setSolid(under);
        }
        mover->Move({0.0f, 0.25f, 0.0f});
    }
    // The rise covers 14 * 0.25 = 3.5 in full. A solid upper platform would have stopped the head
    // at its underside, 2.5, with the position at 1.5.
    EXPECT_NEAR(Position().y, 4.5f, EPS);
    EXPECT_FALSE(HasFlags(mover->collisionFlags(), CollisionFlags::Above));
    // Falling back: the ray now finds the upper platform, which holds.
    for (int i = 0; i < 20; ++i) {
        if (SceneObject* under = feetRay()) {
            setSolid(under);
        }
        mover->Move({0.0f, -0.2f, 0.0f});
    }
    EXPECT_EQ(upper->layer(), SOLID_PLATFORM);
    EXPECT_NEAR(Position().y, 4.0f, EPS);
    EXPECT_TRUE(mover->isGrounded());
}

} // namespace
