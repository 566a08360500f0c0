/*
 * Checks raycasts and sphere overlaps against boxes, spheres, capsules and a character's own
 * capsule. The fixture's helpers put a collider in the scene and return it, so a test can compare
 * the addresses a query reports. Queries run straight after scene changes, with no frame between,
 * and must see the new state. Ray hits come back nearest first with ties going to the older
 * collider, while the overlap results checked here follow creation order; both fill a buffer owned
 * by the caller and return the number written.
 */
#include "engine_fixture.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/transform.hpp"

#include <array>
#include <cmath>
#include <functional>

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CapsuleDirection;
using engine::Collider;
using engine::Physics;
using engine::Quaternion;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;

namespace {

constexpr float EPS = 1e-4f;

// The components are compared one by one, and a mismatch does not end the test, so a failure shows
// every component that is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
}

class PhysicsQueryTest : public EngineTest {
protected:
    // pos is the centre of the box. With the default size the top lies 0.25 above it, which is
    // where most expected distances below come from.
    BoxCollider& Platform(const char* name, Vector3 pos, int layer = 0, Vector3 size = {4.0f, 0.5f, 1.0f}) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>(Vector3::zero(), size);
    }
    SphereCollider& Ball(const char* name, Vector3 pos, float radius, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        return o->AddComponent<SphereCollider>(Vector3::zero(), radius);
    }
};

TEST_F(PhysicsQueryTest, RayDownFromTheCharacterHitsThePlatformUnderItNotTheOneBehind) {
    SceneObject* player = SceneObject::Create("player");
    player->transform().SetPosition({0.0f, 0.0f, 0.0f});
    player->AddComponent<engine::CharacterMover>();
    // The top is at -1.5 + 0.25 = -1.25, hence the distance of 1.25. The platform behind has its
    // top at -3.75.
    BoxCollider& under = Platform("under", {0.0f, -1.5f, 0.0f});
    BoxCollider& behind = Platform("behind", {0.0f, -4.0f, 0.0f});

    // The ray starts inside the character's own capsule, which it ignores.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::down(), hit, 10.0f, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider, &under);
    EXPECT_EQ(hit.transform(), &under.transform());
    EXPECT_NEAR(hit.distance, 1.25f, EPS);
    ExpectNear(hit.point, {0.0f, -1.25f, 0.0f});
    ExpectNear(hit.normal, Vector3::up());

    std::array<RaycastHit, 4> hits;
    // Two hits although the buffer has room for four: the capsule around the origin is not counted
    // here either.
    ASSERT_EQ(Physics::RaycastNonAlloc({0.0f, 0.0f, 0.0f}, Vector3::down(), hits.data(), 4, 10.0f), 2);
    EXPECT_EQ(hits[0].collider, &under);
    EXPECT_EQ(hits[1].collider, &behind);
    EXPECT_NEAR(hits[1].distance, 3.75f, EPS);
    // A short buffer keeps the nearest hits.
    ASSERT_EQ(Physics::RaycastNonAlloc({0.0f, 0.0f, 0.0f}, Vector3::down(), hits.data(), 1, 10.0f), 1);
    EXPECT_EQ(hits[0].collider, &under);
}

TEST_F(PhysicsQueryTest, RaycastNonAllocSortsByDistanceWhateverTheCreationOrder) {
    // The farthest ball inside the range is created first, so creation order cannot pass for
    // distance order.
    Ball("far", {9.0f, 0.0f, 0.0f}, 0.5f);
    Ball("near", {3.0f, 0.0f, 0.0f}, 0.5f);
    Platform("mid", {6.0f, 0.0f, 0.0f}, 0, {0.2f, 3.0f, 3.0f});
    Ball("beyond", {30.0f, 0.0f, 0.0f}, 0.5f);
    std::array<RaycastHit, 8> hits;
    // The direction has length 2, but distances and range are still in world units: the near ball
    // is hit at 3 - 0.5 = 2.5, not 1.25. The range of 20 leaves out the last ball, whose surface
    // starts at 29.5.
    int n = Physics::RaycastNonAlloc({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, hits.data(), 8, 20.0f);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider->name(), "near");
    EXPECT_EQ(hits[1].collider->name(), "mid");
    EXPECT_EQ(hits[2].collider->name(), "far");
    EXPECT_NEAR(hits[0].distance, 2.5f, EPS);
    EXPECT_NEAR(hits[1].distance, 5.9f, EPS);
    EXPECT_NEAR(hits[2].distance, 8.5f, EPS);
}

TEST_F(PhysicsQueryTest, EqualDistancesGoToTheOlderCollider) {
    // Both boxes sit in the same place, so both tops are 1.75 away. Raycast and RaycastNonAlloc
    // have to break the tie the same way, or the single hit would differ from the first of the
    // list.
    Platform("first", {0.0f, -2.0f, 0.0f});
    Platform("second", {0.0f, -2.0f, 0.0f});
    std::array<RaycastHit, 2> hits;
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), Vector3::down(), hits.data(), 2), 2);
    EXPECT_EQ(hits[0].collider->name(), "first");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "first");
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAColliderSkipsItButHitsTheNextOne) {
    // The box and the ball both contain the origin. Their far sides, at 1 and 3 below, must not be
    // reported either, so the first hit is the platform with its top at -4.75.
    Platform("around", {0.0f, 0.0f, 0.0f}, 0, {2.0f, 2.0f, 2.0f});
    Ball("ball", {0.0f, 0.0f, 0.0f}, 3.0f);
    BoxCollider& next = Platform("next", {0.0f, -5.0f, 0.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &next);
}

TEST_F(PhysicsQueryTest, DistanceMasksAndTriggersFilterTheHits) {
    // Going down, the tops lie at -0.15 (layer 2), -0.3 (the trigger), -0.75 (layer 14) and -1.75
    // (layer 12). Each query below filters out the nearer ones and so lands on a different
    // collider.
    BoxCollider& platform12 = Platform("p12", {0.0f, -2.0f, 0.0f}, 12);
    BoxCollider& platform14 = Platform("p14", {0.0f, -1.0f, 0.0f}, 14);
    SphereCollider& trigger = Ball("diamond", {0.0f, -0.5f, 0.0f}, 0.2f);
    trigger.SetIsTrigger(true);
    Platform("ignoreRaycast", {0.0f, -0.2f, 0.0f}, 2, {1.0f, 0.1f, 1.0f});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &trigger) << "triggers are hit by default; layer 2 is skipped by default";
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit, 10.0f,
                                 Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &platform14);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit, 10.0f, 1 << 12));
    EXPECT_EQ(hit.collider, &platform12);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::down(), 1.7f, 1 << 12))
        << "top face is 1.75 away";
    // The range includes its end: a face exactly 1.75 away is hit with a reach of 1.75, while 1.7
    // falls short.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), 1.75f, 1 << 12));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::down(), 10.0f, 1 << 5));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), 10.0f)) << "no direction, no hit";
}

TEST_F(PhysicsQueryTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    BoxCollider& top = Platform("top", {0.0f, -1.0f, 0.0f});
    BoxCollider& bottom = Platform("bottom", {0.0f, -3.0f, 0.0f});
    RaycastHit hit;
    top.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &bottom);
    // The collider is enabled again before its object is switched off, so the second miss can come
    // from the inactive object alone.
    top.SetEnabled(true);
    top.gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &bottom);
    top.gameObject().SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &top);
}

TEST_F(PhysicsQueryTest, TransformWritesAreSeenByTheNextQueryWithoutAFrame) {
    BoxCollider& box = Platform("box", {0.0f, -2.0f, 0.0f});
    SceneObject* parent = SceneObject::Create("room");
    box.transform().SetParent(&parent->transform());
    RaycastHit hit;
    // A first query before the changes matters: whatever placement it worked with must not be
    // reused by the queries that follow.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));

    // The box now covers x from 18 to 22, out of the ray's way. Shifting the parent by -20
    // afterwards brings it back to x = 0 without a write to the box's own transform.
    box.transform().SetPosition({20.0f, -2.0f, 0.0f});
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::down(), 10.0f));
    // Moving only the parent moves the child's collider too.
    parent->transform().SetPosition({-20.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &box);
    // A shape edit is seen as well.
    box.SetSize({4.0f, 2.5f, 1.0f});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 0.75f, EPS);
}

// One row of the shape table: build adds a collider to a fresh object at the origin, then a ray is
// cast at it. distance and normal are compared when hits is true and are just placeholders in rows
// that expect a miss.
struct RayCase {
    const char* what;
    std::function<void(SceneObject&)> build;
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsQueryTest, RaysMeetEachShapeWhereItIsPlacedTurnedAndScaled) {
    const float s2 = std::sqrt(2.0f);
    // Directions in rows that expect a hit have length 1, because the check computes the hit point
    // as origin + direction * distance. The last row starts on the top face of a default box:
    // distance 0 counts as a hit there, unlike a start inside a shape.
    const RayCase cases[] = {
        {"box turned 45 degrees about z meets its slanted face",
         [](SceneObject& o) {
             // The turned face is 1 from the centre, along the line x + y = √2. At x = 0.5 it is
             // met at y = √2 - 0.5, so the ray from y = 5 travels 5.5 - √2, about 4.09.
             o.transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));
             o.AddComponent<BoxCollider>(Vector3::zero(), Vector3::one() * 2.0f);
         },
         {0.5f, 5.0f, 0.0f},
         Vector3::down(),
         true,
         5.5f - s2,
         {1.0f / s2, 1.0f / s2, 0.0f}},
        {"box scaled by its parent",
         [](SceneObject& o) {
             auto* parent = SceneObject::Create("parent");
             parent->transform().SetLocalScale({1.0f, 3.0f, 1.0f});
             // The unit box must take on the parent's height factor of 3, which puts its top at
             // 1.5 and the hit at 5 - 1.5 = 3.5. Without the parent's scale the distance would be
             // 4.5.
             o.transform().SetParent(&parent->transform(), false);
             o.AddComponent<BoxCollider>(Vector3::zero(), Vector3::one());
         },
         {0.0f, 5.0f, 0.0f},
         Vector3::down(),
         true,
         3.5f,
         Vector3::up()},
        {"box with an offset centre",
         [](SceneObject& o) { o.AddComponent<BoxCollider>(Vector3(0.0f, 1.0f, 0.0f), Vector3::one()); },
         {-5.0f, 1.0f, 0.0f},
         Vector3::right(),
         true,
         4.5f,
         Vector3::left()},
        {"sphere under a non-uniform scale stays round at the largest axis",
         [](SceneObject& o) {
             // The largest factor, 2, applies to the radius in all directions, giving 1. Along x,
             // where the scale is 1, the ray therefore stops at 5 - 1 = 4 and not at 4.5.
             o.transform().SetLocalScale({1.0f, 2.0f, 1.0f});
             o.AddComponent<SphereCollider>(Vector3::zero(), 0.5f);
         },
         {-5.0f, 0.0f, 0.0f},
         Vector3::right(),
         true,
         4.0f,
         Vector3::left()},
        {"capsule along x meets its end cap",
         [](SceneObject& o) {
             // The height of 3 includes the caps, so the tip is 1.5 from the centre and the ray
             // travels 3.5.
             o.AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 3.0f, CapsuleDirection::X);
         },
         {-5.0f, 0.0f, 0.0f},
         Vector3::right(),
         true,
         3.5f,
         Vector3::left()},
        {"capsule along x meets its side",
         [](SceneObject& o) {
             // Taking the radius off each end leaves a straight part from x = -1 to 1. At 0.9 the
             // ray still meets it, at the full radius: 4 - 0.5 = 3.5.
             o.AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 3.0f, CapsuleDirection::X);
         },
         {0.9f, 4.0f, 0.0f},
         Vector3::down(),
         true,
         3.5f,
         Vector3::up()},
        {"capsule along z passes beside the ray",
         [](SceneObject& o) {
             // Same ray as the row before, but along z the capsule reaches just 0.5 to the side,
             // so x = 0.9 misses. The two rows together show that the direction is used.
             o.AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 3.0f, CapsuleDirection::Z);
         },
         {0.9f, 4.0f, 0.0f},
         Vector3::down(),
         false,
         0.0f,
         Vector3::zero()},
        {"ray pointing away misses",
         [](SceneObject& o) { o.AddComponent<BoxCollider>(); },
         {0.0f, 5.0f, 0.0f},
         Vector3::up(),
         false,
         0.0f,
         Vector3::zero()},
        {"ray grazing a face from outside at the origin counts",
         [](SceneObject& o) { o.AddComponent<BoxCollider>(); },
         {0.0f, 0.5f, 0.0f},
         Vector3::down(),
         true,
         0.0f,
         Vector3::up()},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset clears the previous row's shape and parent, which would otherwise stand in the
        // way of this ray.
        engine::Engine::Instance().Reset();
        SceneObject* o = SceneObject::Create("shape");
        c.build(*o);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, 100.0f);
        // A wrong hit or miss ends the whole test, so later rows are not run.
        ASSERT_EQ(got, c.hits);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, EPS);
            ExpectNear(hit.normal, c.normal);
            ExpectNear(hit.point, c.origin + c.direction * c.distance);
        }
    }
}

TEST_F(PhysicsQueryTest, LongRaysReachFarCollidersThroughTheGrid) {
    // Many colliders spread over a wide area; only the far one is on the ray.
    for (int i = 0; i < 200; ++i) {
        // The fillers form 20 columns and 10 rows, from (-30, 5) to (27, 32). They lie above the
        // origin, so the downward ray has none of them in its path.
        Ball("filler",
             {static_cast<float>(i % 20) * 3.0f - 30.0f, static_cast<float>(i / 20) * 3.0f + 5.0f, 0.0f},
             0.3f);
    }
    // The top of the ball is at -199. No range is passed, so the default one must reach at least
    // that far.
    SphereCollider& far = Ball("far", {0.0f, -200.0f, 0.0f}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 199.0f, EPS);
    // A diagonal ray from outside the field meets the first filler on its line.
    ASSERT_TRUE(Physics::Raycast({40.0f, 45.0f, 0.0f}, Vector3(-1.0f, -1.0f, 0.0f), hit));
    ExpectNear(hit.collider->transform().position(), {27.0f, 32.0f, 0.0f});
    EXPECT_NEAR(hit.distance, 13.0f * std::sqrt(2.0f) - 0.3f, EPS);
}

TEST_F(PhysicsQueryTest, OverlapSphereFiltersByMaskAndTriggerOption) {
    // The tops are 0.35 below the sphere's centre, just within the radius of 0.4. The layer 14
    // platform is as near but outside the mask; the far ball is in the mask but out of reach.
    BoxCollider& ground = Platform("ground", {0.0f, -0.6f, 0.0f}, 3);
    BoxCollider& platform = Platform("platform", {0.5f, -0.6f, 0.0f}, 12);
    Platform("inactivePlatform", {0.0f, -0.6f, 0.0f}, 14);
    SphereCollider& trigger = Ball("trap", {0.0f, 0.0f, 0.0f}, 0.2f, 12);
    trigger.SetIsTrigger(true);
    Ball("farAway", {5.0f, 0.0f, 0.0f}, 0.2f, 12);

    std::array<Collider*, 10> cols{};
    int mask = (1 << 3) | (1 << 12);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 0.4f, cols.data(), 10, mask), 3);
    // The trigger surrounds the sphere's centre yet comes last, so the order here is that of
    // creation and not of distance.
    EXPECT_EQ(cols[0], &ground);
    EXPECT_EQ(cols[1], &platform);
    EXPECT_EQ(cols[2], &trigger);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 0.4f, cols.data(), 10, mask,
                                             QueryTriggerInteraction::Ignore),
              2);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 0.4f, cols.data(), 10, 1 << 12), 2);
    EXPECT_EQ(cols[0], &platform);
    // The buffer bounds the result.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 0.4f, cols.data(), 1, mask), 1);
    EXPECT_EQ(cols[0], &ground);
    // A capacity of zero gives zero and not the number of colliders that would have matched.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 0.4f, cols.data(), 0, mask), 0);
    // Too small to reach the platforms' top at -0.35.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.3f, 0.0f}, 0.5f, cols.data(), 10, 1 << 3), 0);
    // From y = 0.3 the top at -0.35 is 0.65 away: a radius of 0.5 falls short and 0.66 just
    // reaches.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.3f, 0.0f}, 0.66f, cols.data(), 10, 1 << 3), 1);
}

TEST_F(PhysicsQueryTest, OverlapSphereUsesTheTrueShapeNotItsBounds) {
    SceneObject* o = SceneObject::Create("diamondShape");
    // Turned by 45 degrees, the box has corners √2 from the centre on the x and y axes, so its
    // bounds reach about 1.41 both ways while its faces stay 1 from the centre.
    o->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));
    o->AddComponent<BoxCollider>(Vector3::zero(), Vector3::one() * 2.0f);
    SceneObject* c = SceneObject::Create("rod");
    c->transform().SetPosition({5.0f, 0.0f, 0.0f});
    c->AddComponent<CapsuleCollider>(Vector3::zero(), 0.25f, 4.0f, CapsuleDirection::Y);

    std::array<Collider*, 4> cols{};
    // Inside the bounds' corner but outside the turned box.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.2f, 1.2f, 0.0f}, 0.2f, cols.data(), 4), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.0f, 0.0f, 0.0f}, 0.5f, cols.data(), 4), 1);
    // Beside the capsule's straight part, and just off its rounded tip.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({5.4f, 1.0f, 0.0f}, 0.2f, cols.data(), 4), 1);
    // The cap is centred at (5, 1.75), about 0.39 away, which leaves a gap of 0.14 to the surface.
    // The rod's bounds are just 0.05 away, so a test against bounds alone would wrongly report a
    // hit.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({5.3f, 2.0f, 0.0f}, 0.1f, cols.data(), 4), 0);
}

} // namespace
