/*
 * Checks the world-space boxes that colliders report, and that a copied object's colliders keep
 * their values. The table builds a parent and a child for each row, places them, adds a collider
 * to the child and compares its centre and half sizes with numbers worked out by hand. The later
 * tests move, reshape and reparent a box, or copy an object, and read the bounds again. No frames
 * are run, so bounds must be up to date as soon as a transform or shape has changed.
 */
#include "engine_fixture.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <functional>

using engine::Bounds;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CapsuleDirection;
using engine::Collider;
using engine::Quaternion;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;

namespace {

// Turning by a quarter leaves small rounding errors in sines and cosines, so the bounds are not
// compared exactly.
constexpr float EPS = 1e-4f;

// Extents are half sizes, measured from the centre: a box of size 2 along x has an extent of 1.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 extents) {
    EXPECT_NEAR(b.center().x, center.x, EPS);
    EXPECT_NEAR(b.center().y, center.y, EPS);
    EXPECT_NEAR(b.center().z, center.z, EPS);
    EXPECT_NEAR(b.extents().x, extents.x, EPS);
    EXPECT_NEAR(b.extents().y, extents.y, EPS);
    EXPECT_NEAR(b.extents().z, extents.z, EPS);
}

class PhysicsColliderTest : public EngineTest {};

struct PlacementCase {
    const char* what;
    // Places the two objects and returns the collider it put on the child. The lambdas spell out
    // Collider& because a deduced return type would be a value, not a reference to the component.
    std::function<Collider&(SceneObject& parent, SceneObject& child)> build;
    Vector3 center;
    Vector3 extents;
};

TEST_F(PhysicsColliderTest, WorldBoundsFollowPositionRotationAndLossyScale) {
    const PlacementCase cases[] = {
        {"box offset by its centre and the object's position",
         [](SceneObject&, SceneObject& c) -> Collider& {
             // The offset adds to the position, 1 + 0.5 = 1.5 along x, and the size (2, 1, 1) is
             // halved.
             c.transform().SetPosition({1.0f, 2.0f, 3.0f});
             return c.AddComponent<BoxCollider>(Vector3(0.5f, 0.0f, 0.0f), Vector3(2.0f, 1.0f, 1.0f));
         },
         {1.5f, 2.0f, 3.0f},
         {1.0f, 0.5f, 0.5f}},
        {"box turned a quarter about z under a scaled parent",
         [](SceneObject& p, SceneObject& c) -> Collider& {
             // Half of (2, 1, 1), doubled by the parent, is (2, 1, 1) again; the quarter turn then
             // swaps x and y, giving (1, 2, 1).
             p.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
             c.transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
             return c.AddComponent<BoxCollider>(Vector3::zero(), Vector3(2.0f, 1.0f, 1.0f));
         },
         {0.0f, 0.0f, 0.0f},
         {1.0f, 2.0f, 1.0f}},
        {"box centre scaled and turned with the parent",
         [](SceneObject& p, SceneObject& c) -> Collider& {
             // The centre (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and then moved by
             // 10 along x. Adding the position before scaling or turning would land elsewhere.
             p.transform().SetPosition({10.0f, 0.0f, 0.0f});
             p.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
             p.transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
             return c.AddComponent<BoxCollider>(Vector3(1.0f, 0.0f, 0.0f), Vector3::one());
         },
         {10.0f, 2.0f, 0.0f},
         {1.0f, 1.0f, 1.0f}},
        {"sphere takes the largest scale axis",
         [](SceneObject& p, SceneObject& c) -> Collider& {
             // The factor 3 along y applies to the radius as a whole, 0.5 * 3 = 1.5, so all three
             // axes grow alike.
             p.transform().SetLocalScale({1.0f, 3.0f, 1.0f});
             return c.AddComponent<SphereCollider>(Vector3::zero(), 0.5f);
         },
         {0.0f, 0.0f, 0.0f},
         {1.5f, 1.5f, 1.5f}},
        {"sphere with a negative scale stays a sphere",
         [](SceneObject&, SceneObject& c) -> Collider& {
             // The size of the factor counts and not its sign: 0.5 * 2 = 1.
             c.transform().SetLocalScale({-2.0f, 1.0f, 1.0f});
             return c.AddComponent<SphereCollider>(Vector3::zero(), 0.5f);
         },
         {0.0f, 0.0f, 0.0f},
         {1.0f, 1.0f, 1.0f}},
        {"capsule along x",
         [](SceneObject&, SceneObject& c) -> Collider& {
             // The height includes the round ends, so the half length is 3 / 2 = 1.5, with no
             // radius added.
             return c.AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 3.0f, CapsuleDirection::X);
         },
         {0.0f, 0.0f, 0.0f},
         {1.5f, 0.5f, 0.5f}},
        {"capsule along z, stretched along its axis",
         [](SceneObject&, SceneObject& c) -> Collider& {
             // The scale along the axis stretches the height from 3 to 6, half of which is 3. The
             // radius follows the other two axes and stays 0.5.
             c.transform().SetLocalScale({1.0f, 1.0f, 2.0f});
             return c.AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 3.0f, CapsuleDirection::Z);
         },
         {0.0f, 0.0f, 0.0f},
         {0.5f, 0.5f, 3.0f}},
        {"capsule shorter than its diameter is a sphere",
         [](SceneObject&, SceneObject& c) -> Collider& {
             // The height 0.4 is less than the diameter 1, so the half length is raised from 0.2
             // to the radius.
             return c.AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 0.4f, CapsuleDirection::Y);
         },
         {0.0f, 0.0f, 0.0f},
         {0.5f, 0.5f, 0.5f}},
        {"character mover stands along y with a centre offset",
         [](SceneObject&, SceneObject& c) -> Collider& {
             // The centre offset lies on the axis of the turn, so turning the object leaves it at
             // (0, 1, 0).
             c.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
             return c.AddComponent<engine::CharacterMover>(Vector3(0.0f, 1.0f, 0.0f), 0.25f, 2.0f);
         },
         {0.0f, 1.0f, 0.0f},
         {0.25f, 1.0f, 0.25f}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the objects of the previous row before new ones are made, so no placement
        // carries over.
        engine::Engine::Instance().Reset();
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* child = SceneObject::Create("child", &parent->transform());
        Collider& collider = c.build(*parent, *child);
        ExpectBounds(collider.bounds(), c.center, c.extents);
    }
}

TEST_F(PhysicsColliderTest, BoundsFollowLaterMovesAndShapeEdits) {
    SceneObject* room = SceneObject::Create("room");
    SceneObject* o = SceneObject::Create("o", &room->transform());
    // The default box has size 1 about its own origin, hence extents of 0.5.
    auto& box = o->AddComponent<BoxCollider>();
    ExpectBounds(box.bounds(), Vector3::zero(), {0.5f, 0.5f, 0.5f});
    // Only the parent moves, so the collider has to notice a change further up the hierarchy.
    room->transform().SetPosition({0.0f, 5.0f, 0.0f});
    ExpectBounds(box.bounds(), {0.0f, 5.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    box.SetSize({4.0f, 1.0f, 1.0f});
    box.SetCenter({1.0f, 0.0f, 0.0f});
    ExpectBounds(box.bounds(), {1.0f, 5.0f, 0.0f}, {2.0f, 0.5f, 0.5f});
    // A new parent moves the world placement even with unchanged local values.
    SceneObject* other = SceneObject::Create("other");
    other->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    // Passing false keeps the local values instead of the world placement, so the box jumps to -3
    // + 1 = -2 along x and loses the room's height of 5.
    o->transform().SetParent(&other->transform(), false);
    ExpectBounds(box.bounds(), {-2.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f});
}

TEST_F(PhysicsColliderTest, ACopyOfAnObjectKeepsItsCollidersValues) {
    SceneObject* source = SceneObject::Create("source");
    auto& box = source->AddComponent<BoxCollider>(Vector3(0.0f, 1.0f, 0.0f), Vector3(2.0f, 3.0f, 4.0f));
    box.SetIsTrigger(true);
    auto& capsule = source->AddComponent<CapsuleCollider>(Vector3::one(), 0.3f, 1.5f, CapsuleDirection::Z);
    // Switched off so that the copy can be seen to take over the enabled flag, not just the shape.
    capsule.SetEnabled(false);
    auto& mover = source->AddComponent<engine::CharacterMover>(Vector3(0.0f, 1.0f, 0.0f), 0.4f, 1.8f);
    mover.SetSkinWidth(0.02f);

    // The position and rotation given here place the copy; the shapes and flags come from the
    // source.
    SceneObject* copy = engine::Instantiate(*source, {5.0f, 0.0f, 0.0f}, Quaternion::identity());
    auto* box2 = copy->GetComponent<BoxCollider>();
    auto* capsule2 = copy->GetComponent<CapsuleCollider>();
    auto* mover2 = copy->GetComponent<engine::CharacterMover>();
    // Ends the test if a component is missing, before the pointers are used.
    ASSERT_TRUE(box2 && capsule2 && mover2);
    EXPECT_EQ(box2->center(), box.center());
    EXPECT_EQ(box2->size(), box.size());
    EXPECT_TRUE(box2->isTrigger());
    EXPECT_FALSE(capsule2->enabled());
    EXPECT_EQ(capsule2->direction(), CapsuleDirection::Z);
    // Exact comparison works because the value is carried over, not worked out again.
    EXPECT_EQ(capsule2->radius(), 0.3f);
    EXPECT_EQ(capsule2->height(), 1.5f);
    EXPECT_EQ(mover2->radius(), 0.4f);
    EXPECT_EQ(mover2->skinWidth(), 0.02f);
    // The copy's position (5, 0, 0) plus the centre (0, 1, 0), with half of the size (2, 3, 4).
    ExpectBounds(box2->bounds(), {5.0f, 1.0f, 0.0f}, {1.0f, 1.5f, 2.0f});
}

} // namespace
