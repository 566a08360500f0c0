#include "engine/physics/shape_geometry.hpp"
#include "engine/physics/world_shape.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using engine::Vector3;
using engine::detail::CapsulePenetration;
using engine::detail::WorldShape;

namespace {

struct Answer {
    bool overlaps = false;
    Vector3 normal;
    float depth = 0.0f;
};

struct CapsuleCase {
    Vector3 p0;
    Vector3 p1;
    float r;
    int box; // index into the boxes
};

class ShapeGeometryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Two boxes alike but for their height, and one turned about z.
        AddBox({0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f}, 0.0f);
        AddBox({0.0f, 0.0f, 0.0f}, {4.0f, 1.2f, 1.0f}, 0.0f);
        AddBox({0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f}, 30.0f);
    }
    void AddBox(Vector3 at, Vector3 size, float turn) {
        auto* o = engine::SceneObject::Create("box");
        o->transform().SetPosition(at);
        o->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, turn));
        WorldShape s;
        engine::detail::MakeBoxShape(o->transform(), Vector3::zero(), size, s);
        boxes.push_back(s);
    }
    Answer Ask(const CapsuleCase& c) const {
        Answer a;
        const WorldShape& box = boxes[static_cast<size_t>(c.box)];
        a.overlaps = CapsulePenetration(c.p0, c.p1, c.r, box, a.normal, a.depth);
        return a;
    }
    // Asks enough unrelated questions that nothing of the earlier ones is kept.
    void AskOthers() const {
        for (int i = 0; i < 8; ++i) {
            const float x = 10.0f + static_cast<float>(i);
            Ask({{x, 0.0f, 0.0f}, {x, 2.0f, 0.0f}, 0.5f, 0});
        }
    }
    std::vector<WorldShape> boxes;
};

void ExpectSame(const Answer& a, const Answer& b, size_t i) {
    EXPECT_EQ(a.overlaps, b.overlaps) << "case " << i;
    if (a.overlaps && b.overlaps) {
        EXPECT_EQ(a.depth, b.depth) << "case " << i;
        EXPECT_EQ(a.normal, b.normal) << "case " << i;
    }
}

} // namespace

// A character at rest asks the same questions every step; the answer must
// not depend on what was asked before, down to the last bit.
TEST_F(ShapeGeometryTest, ACapsuleOnABoxGetsTheSameAnswerWhateverWasAskedBefore) {
    const std::vector<CapsuleCase> cases = {
        {{0.0f, 0.9f, 0.0f}, {0.0f, 1.9f, 0.0f}, 0.5f, 0},  // sunk 0.1 into the top
        {{0.0f, 0.9f, 0.0f}, {0.0f, 1.9f, 0.0f}, 0.5f, 1},  // the same over the taller box
        {{0.0f, 0.9f, 0.0f}, {0.0f, 1.9f, 0.0f}, 0.5f, 2},  // the same over the turned box
        {{0.0f, 0.9f, 0.0f}, {0.0f, 1.8f, 0.0f}, 0.5f, 0},  // only the far end differs
        {{0.0f, 0.95f, 0.0f}, {0.0f, 1.9f, 0.0f}, 0.5f, 0}, // only the near end differs
        {{0.0f, 0.9f, 0.0f}, {0.0f, 1.9f, 0.0f}, 0.45f, 0}, // only the radius differs
        {{-0.0f, 0.9f, 0.0f}, {-0.0f, 1.9f, 0.0f}, 0.5f, 0},
        {{1.0f, 1.2f, 0.0f}, {3.0f, 0.2f, 0.0f}, 0.3f, 0}, // slanting past the edge,
        {{1.0f, 1.2f, 0.0f}, {3.0f, 0.2f, 0.0f}, 0.3f, 1}, // nearest it where the box ends
        {{1.0f, 1.2f, 0.0f}, {3.0f, 0.2f, 0.0f}, 0.3f, 2},
        {{1.5f, 0.9f, 0.0f}, {1.5f, 1.9f, 0.0f}, 0.5f, 0},   // walked along the top,
        {{-1.0f, 0.9f, 0.3f}, {-1.0f, 1.9f, 0.3f}, 0.5f, 0}, // and off its middle in depth
        {{1.5f, 0.9f, 0.0f}, {1.5f, 1.9f, 0.0f}, 0.5f, 2},   // the same over the turned box
        {{2.3f, 0.6f, 0.0f}, {2.3f, 1.9f, 0.0f}, 0.5f, 0},   // past the end, on its edge
        {{0.0f, 2.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, 0.5f, 0},   // clear of it
    };
    std::vector<Answer> fresh;
    for (const auto& c : cases) {
        AskOthers();
        fresh.push_back(Ask(c));
    }
    ASSERT_TRUE(fresh[0].overlaps);
    EXPECT_NEAR(fresh[0].depth, 0.1f, 1e-4f);
    EXPECT_NEAR(fresh[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(fresh[1].depth, 0.2f, 1e-4f);
    EXPECT_NEAR(fresh[7].depth, 0.3f - 0.1789f, 1e-3f);
    EXPECT_NEAR(fresh[8].depth, 0.3f - 0.0894f, 1e-3f);
    for (size_t i : {size_t{10}, size_t{11}}) {
        ExpectSame(fresh[i], fresh[0], i); // anywhere along the flat top, the same push
    }
    EXPECT_NE(fresh[12].depth, fresh[0].depth);
    EXPECT_NEAR(fresh[13].depth, 0.5f - 0.3162f, 1e-3f);
    EXPECT_NEAR(fresh[13].normal.x, 0.3f / 0.3162f, 1e-3f);
    EXPECT_FALSE(fresh.back().overlaps);

    // Asked again straight away, twice in a row, and in turns with neighbours.
    for (size_t i = 0; i < cases.size(); ++i) {
        ExpectSame(Ask(cases[i]), fresh[i], i);
        ExpectSame(Ask(cases[i]), fresh[i], i);
    }
    for (size_t round = 0; round < 3; ++round) {
        for (size_t i = cases.size(); i-- > 0;) {
            ExpectSame(Ask(cases[i]), fresh[i], i);
            const size_t next = (i + 1) % cases.size();
            ExpectSame(Ask(cases[next]), fresh[next], next);
        }
    }
}
