/*
 * Checks how a tween repeats: starting over, playing back and forth, or adding its distance again
 * in each loop. A parameterised test runs finite loops of a 0.25 s move and reads x in the second
 * loop, in the third and after the end; the endless tests pass -1 as the loop count. Expected
 * values follow from the loops passed, since 16 frames of 1/64 s make one 0.25 s loop.
 */
#include "engine_fixture.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <cmath>

using engine::Ease;
using engine::LoopType;
using engine::Quaternion;
using engine::SceneObject;
using engine::Tween;
using engine::Tweens;

namespace {

constexpr float DT = 1.0f / 64.0f;

struct LoopCase {
    LoopType type;
    int loops;
    // x after 0.375 s, 0.625 s and at the end, for a move 0 → 1 of 0.25 s.
    float at375;
    float at625;
    float atEnd;
};

// TestWithParam would bring in a second Test base, so the parameter comes through
// WithParamInterface.
class TweenLoopTest : public EngineTest, public ::testing::WithParamInterface<LoopCase> {
protected:
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT)), DT); }
};

TEST_P(TweenLoopTest, LoopTypesRepeatAsNamed) {
    const LoopCase& c = GetParam();
    SceneObject* o = SceneObject::Create("o");
    int steps = 0;
    int completes = 0;
    Tweens::LocalMoveX(o->transform(), 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // One and a half loops: a restart and a yoyo are both at 0.5, an incremental move at 1 + 0.5.
    Seconds(0.375f);
    EXPECT_NEAR(o->transform().localPosition().x, c.at375, 1e-4f);
    Seconds(0.25f);
    EXPECT_NEAR(o->transform().localPosition().x, c.at625, 1e-4f);
    // Runs past the end for the listed loop counts, so the checks below also prove that nothing
    // fires afterwards.
    Seconds(0.25f * static_cast<float>(c.loops));
    EXPECT_NEAR(o->transform().localPosition().x, c.atEnd, 1e-4f);
    // The last loop counts as a step too, in addition to the completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
}

// A yoyo ends where its last loop does: at 1 after 3 loops, back at 0 after 4.
INSTANTIATE_TEST_SUITE_P(LoopTypes, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 0.5f, 0.5f, 1.0f},
                                           LoopCase{LoopType::Yoyo, 3, 0.5f, 0.5f, 1.0f},
                                           LoopCase{LoopType::Yoyo, 4, 0.5f, 0.5f, 0.0f},
                                           LoopCase{LoopType::Incremental, 3, 1.5f, 2.5f, 3.0f}));

class EndlessLoopTest : public EngineTest {
protected:
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT)), DT); }
};

TEST_F(EndlessLoopTest, EndlessYoyoNeverCompletesUntilKilled) {
    SceneObject* o = SceneObject::Create("needle");
    int completes = 0;
    Tween t = Tweens::LocalMoveX(o->transform(), 1.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completes; });
    Seconds(10.125f); // 40 loops and half of the 41st, which plays forward
    EXPECT_NEAR(o->transform().localPosition().x, 0.5f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 40);
    const float x = o->transform().localPosition().x;
    t.Kill();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, x);
    EXPECT_EQ(completes, 0);
}

TEST_F(EndlessLoopTest, IncrementalRotationKeepsTurning) {
    // A glow turning 90 degrees per loop without end.
    SceneObject* o = SceneObject::Create("glow");
    Tweens::LocalRotate(o->transform(), {0, 0, 90}, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Seconds(0.625f); // two and a half loops: 225 degrees
    EXPECT_NEAR(Quaternion::Angle(o->transform().localRotation(), Quaternion::Euler(0, 0, 225)), 0.0f, 0.05f);
    // 1000 loops of 90 degrees are 250 full turns, so the orientation must match the one before;
    // an error added up per loop would show.
    Seconds(250.0f); // a thousand loops later still exact
    EXPECT_NEAR(Quaternion::Angle(o->transform().localRotation(), Quaternion::Euler(0, 0, 225)), 0.0f, 0.05f);

    // A full turn per loop with FastBeyond360, as the skin preview spins.
    SceneObject* model = SceneObject::Create("model");
    Tweens::Rotate(model->transform(), {0, 360, 0}, 1.0f, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // 2.25 * 360 = 810 degrees, which is two turns and 90.
    Seconds(2.25f);
    EXPECT_NEAR(Quaternion::Angle(model->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
}

} // namespace
