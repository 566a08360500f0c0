/*
 * Tests the arithmetic of transforms and rotations with values that can be worked out by hand. The
 * transform tests build small parent chains and check how world and local values follow from each
 * other, how reparenting keeps one or the other, and that an inactive parent disables its new
 * child. The math tests need no scene: they compare Quaternion::Euler bit for bit with its three
 * separate turns, then check round trips, look rotation, interpolation and hex colours.
 */
#include "engine_fixture.hpp"

#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/transform.hpp"

#include <array>
#include <cstdint>
#include <cstring>

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {
// Allows for rounding in chained float operations; the bitwise test below does not use it.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    auto* parent = SceneObject::Create("p");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("c", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1,0,0) doubles to (2,0,0), the 90 degree turn about z makes it
    // (0,2,0), and adding the parent's (10,0,0) gives (10,2,0).
    ExpectNear(child->transform().position(), {10, 2, 0});
    child->transform().SetPosition({10, 4, 0});
    // The same steps backwards: (10,4,0) less the parent's position is (0,4,0), turned back it is
    // (4,0,0), and halved (2,0,0).
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent->transform().InverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues) {
    auto* a = SceneObject::Create("a");
    a->transform().SetLocalPosition({5, 5, 0});
    auto* b = SceneObject::Create("b");
    b->transform().SetLocalPosition({1, 1, 0});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 0});
    // With true the world position stays at (1,1,0), so the local one becomes 1 - 5 = -4 on both
    // axes.
    ExpectNear(b->transform().localPosition(), {-4, -4, 0});

    auto* c = SceneObject::Create("c");
    c->transform().SetLocalPosition({1, 1, 0});
    c->transform().SetParent(&a->transform(), false);
    // With false the local (1,1,0) stays, and the parent's (5,5,0) moves the object to (6,6,0).
    ExpectNear(c->transform().position(), {6, 6, 0});
    EXPECT_EQ(a->transform().childCount(), 2);
    EXPECT_EQ(a->transform().Find("c"), &c->transform());

    // Called without the second argument, SetParent keeps the world position, as the next check
    // shows.
    c->transform().SetParent(nullptr);
    ExpectNear(c->transform().position(), {6, 6, 0});
    EXPECT_EQ(a->transform().childCount(), 1);
    // A parent cannot become its own descendant's child.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
    auto* off = SceneObject::Create("off");
    off->SetActive(false);
    auto* o = SceneObject::Create("o");
    o->AddComponent<Probe>(&j, "o");
    // The object was active until now, so the reparenting itself must cause OnDisable, without a
    // frame being run.
    o->transform().SetParent(&off->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(j.back(), "o.OnDisable");
}

// Replays depend on rotations coming out the same to the last bit however
// Euler builds its three turns.
TEST(MathTest, EulerIsItsThreeTurnsComposedBitForBit) {
    // Holds both 0.0 and -0.0, which compare equal as floats but differ in their bits. Eleven
    // angles on three axes give 1331 combinations.
    const float angles[] = {0.0f, -0.0f, 30.0f, -45.0f, 90.0f, 180.0f, -180.0f, 270.0f, 359.9f, 1e-3f, 720.0f};
    auto bits = [](Quaternion q) {
        std::array<uint32_t, 4> b;
        const float v[4] = {q.x, q.y, q.z, q.w};
        std::memcpy(b.data(), v, sizeof v);
        return b;
    };
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                // The rightmost factor acts first, so the turns run z, then x, then y. Float
                // products are not associative, so the grouping matters for an exact match as
                // well.
                const Quaternion composed = (Quaternion::AngleAxis(y, Vector3::up()) *
                                             Quaternion::AngleAxis(x, Vector3::right()) *
                                             Quaternion::AngleAxis(z, Vector3::forward()))
                                                .Normalized();
                ASSERT_EQ(bits(Quaternion::Euler(x, y, z)), bits(composed)) << x << "," << y << "," << z;
            }
        }
    }
}

TEST(MathTest, EulerRoundTripAndLookRotation) {
    struct Case {
        Vector3 euler;
    };
    for (Case c : {Case{{0, 90, 0}}, Case{{30, 45, 10}}, Case{{0, 0, 270}}, Case{{80, 200, 0}}}) {
        Vector3 back = Quaternion::Euler(c.euler).EulerAngles();
        // Compares the rotations, not the angles, because different Euler triples can describe the
        // same rotation.
        float d = Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(c.euler));
        EXPECT_LT(d, 0.05f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::LookRotation(Vector3::left()) * Vector3::forward(), Vector3::left());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    engine::Color c;
    EXPECT_TRUE(engine::Color::FromHex("#ff8000", c));
    // Hex 80 is 128, so green is 128/255, about 0.502, and not exactly one half.
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    // Four digits are refused.
    EXPECT_FALSE(engine::Color::FromHex("#ff80", c));
}
