/*
 * Samples the easing functions directly, with no engine or tween behind them. A parameterised test
 * compares single points with known values; the plain tests cover wider rules such as end values,
 * clamping, overshoot and fallback numbers. Evaluate takes an ease and a time fraction, plus
 * optional parameters whose meaning depends on the ease: overshoot for InBack, flash count and
 * period for Flash.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using engine::Ease;
using engine::Easing;

namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseAtKeyPoints : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtKeyPoints, MatchesTheStandardCurve) {
    const EasePoint& p = GetParam();
    // The message names the ease and the time, since many instances share this one line.
    EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-4f)
        << std::string(Easing::Name(p.ease)) << " at " << p.t;
}

// The values follow from the usual formulas. InBack at 0.5 with overshoot 1.70158 is 0.25 *
// (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack is 1 minus that. InOutQuad at 0.25 is half
// of InQuad at 0.5: 0.25 / 2 = 0.125.
INSTANTIATE_TEST_SUITE_P(
    StandardEases, EaseAtKeyPoints,
    ::testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InSine, 0.5f, 0.292893f},
                      EasePoint{Ease::OutSine, 0.5f, 0.707107f}, EasePoint{Ease::InOutSine, 0.25f, 0.146447f},
                      EasePoint{Ease::InQuad, 0.5f, 0.25f}, EasePoint{Ease::OutQuad, 0.5f, 0.75f},
                      EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
                      EasePoint{Ease::InCubic, 0.5f, 0.125f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
                      EasePoint{Ease::InOutCubic, 0.25f, 0.0625f}, EasePoint{Ease::InQuart, 0.5f, 0.0625f},
                      EasePoint{Ease::OutQuart, 0.5f, 0.9375f}, EasePoint{Ease::InOutQuart, 0.75f, 0.96875f},
                      EasePoint{Ease::InQuint, 0.5f, 0.03125f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
                      EasePoint{Ease::InOutQuint, 0.25f, 0.015625f}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
                      EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.5f, 0.5f},
                      EasePoint{Ease::InCirc, 0.5f, 0.133975f}, EasePoint{Ease::OutCirc, 0.5f, 0.866025f},
                      EasePoint{Ease::InOutCirc, 0.25f, 0.066987f},
                      EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
                      EasePoint{Ease::InOutBack, 0.25f, -0.0996818f}, EasePoint{Ease::InOutBack, 0.5f, 0.5f},
                      EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::InBounce, 0.5f, 0.234375f},
                      EasePoint{Ease::InOutBounce, 0.25f, 0.1171875f},
                      EasePoint{Ease::INTERNAL_Zero, 0.0f, 1.0f},
                      // Unset means "the default", OutQuad.
                      EasePoint{Ease::Unset, 0.5f, 0.75f}));

// Pins the numbers themselves, so that inserting or reordering an enumerator fails here instead of
// changing what an authored integer means.
TEST(EaseTest, NumberingIsTheAuthoredOne) {
    EXPECT_EQ(static_cast<int>(Ease::Unset), 0);
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
    EXPECT_EQ(static_cast<int>(Ease::InOutBack), 28);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::INTERNAL_Custom), 37);
    EXPECT_EQ(Easing::Name(Easing::FromInt(28)), "InOutBack");
    EXPECT_EQ(Easing::Name(Easing::FromInt(24)), "OutElastic");
    // Numbers outside the range become Unset, which evaluates as OutQuad.
    EXPECT_EQ(Easing::FromInt(38), Ease::Unset);
    EXPECT_EQ(Easing::FromInt(-1), Ease::Unset);
}

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // Stops at InOutBounce, 31. The flash eases are tested apart, since where they end depends on
    // their count.
    for (int i = 1; i <= 31; ++i) {
        const Ease e = Easing::FromInt(i);
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-4f) << Easing::Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-4f) << Easing::Name(e);
    }
    // Out of range times are clamped.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 2.0f), 1.0f);
    // Without clamping, the square of -1 would give 1, not 0.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, -1.0f), 0.0f);
}

TEST(EaseTest, AnUnknownAuthoredNumberFallsBackToOutQuad) {
    // The cast goes round FromInt, so Evaluate itself has to handle a number it does not know.
    EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(99), 0.5f), 0.75f);
}

TEST(EaseTest, ElasticAndBackEasesOvershoot) {
    // The extremes start inside the range, so the checks need a sample really below 0 or above 1.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        lowest = std::min(lowest, Easing::Evaluate(Ease::InElastic, t));
        highest = std::max(highest, Easing::Evaluate(Ease::OutElastic, t));
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 1.0f);
    // A larger overshoot swings further.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
}

TEST(EaseTest, FlashCountDecidesWhereTheEaseEnds) {
    // Odd counts end on the end value, even counts back on the start.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 2.0f), 0.0f, 1e-5f);
    // Two flashes: up to the end at half time, back by the end.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f, 2.0f), 1.0f, 1e-5f);
    // Half way up the first of two flashes.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.25f, 2.0f), 0.5f, 1e-5f);
    // A positive period weakens later flashes.
    EXPECT_LT(Easing::Evaluate(Ease::Flash, 0.75f, 4.0f, 1.0f),
              Easing::Evaluate(Ease::Flash, 0.25f, 4.0f, 1.0f));
    // At the same moment the easing-in variant lags behind the easing-out one.
    EXPECT_LT(Easing::Evaluate(Ease::InFlash, 0.25f, 2.0f), Easing::Evaluate(Ease::OutFlash, 0.25f, 2.0f));
}

} // namespace
