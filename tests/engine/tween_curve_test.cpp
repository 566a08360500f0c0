/*
 * Checks an animation curve's evaluation, key order, tangents and copying through plain calls,
 * without the engine running.
 */
#include "engine/animation/animation_curve.hpp"

#include <gtest/gtest.h>

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, HoldsItsEndsAndInterpolatesBetweenKeys) {
    AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.5f), 0.0f);

    // The arguments are start time, start value, end time and end value: at 0.25 the line gives 2
    // + 2 * 0.25 = 2.5.
    AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 4.0f);
    // A cubic segment with slopes equal to the line's is the line.
    line.SetInterpolation(AnimationCurve::Interpolation::Cubic);
    EXPECT_NEAR(line.Evaluate(0.25f), 2.5f, 1e-5f);

    // Flat ends: slow at both ends, half way at the middle.
    const AnimationCurve s = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-5f);
    // With flat ends the cubic is 3t^2 - 2t^3: 0.1875 - 0.03125.
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_LT(s.Evaluate(0.1f), 0.1f);
}

TEST(AnimationCurveTest, KeysStaySortedAndATimeHoldsOneKey) {
    AnimationCurve c({{1.0f, 10.0f}, {0.0f, 0.0f}}, AnimationCurve::Interpolation::Linear);
    EXPECT_FLOAT_EQ(c.keys().front().time, 0.0f);
    // Returns the index of the key in time order.
    EXPECT_EQ(c.AddKey(0.5f, 2.0f), 1);
    EXPECT_EQ(c.AddKey(0.5f, 4.0f), 1); // replaces
    EXPECT_EQ(c.length(), 3);
    // Half way from 0 to the new value 4; keeping the earlier 2 would give 1.
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 2.0f);
    c.SmoothTangents();
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 10.0f); // (10 - 0) / (1 - 0)
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 0.0f);

    AnimationCurve copy;
    copy.AssignFrom(c);
    EXPECT_EQ(copy.length(), 3);
    EXPECT_EQ(copy.interpolation(), AnimationCurve::Interpolation::Linear);
}
