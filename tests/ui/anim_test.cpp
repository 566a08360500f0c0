/*
 * Pins down the default values of the animation records and the timing that Anim derives from its
 * four motions. Anim hands its type to move, rotate, scale and fade; each motion has its own delay
 * and duration, and Anim combines those of the enabled ones into one total and one start delay.
 * The parameterized suite runs that combination over several sets of enabled motions. The
 * remaining tests cover copying and the looping and punching variants.
 */
#include "ui/anim.hpp"
#include "ui/fade_loop.hpp"
#include "ui/loop.hpp"
#include "ui/punch.hpp"
#include "ui/scale_loop.hpp"

#include <gtest/gtest.h>

namespace {

using Zelmar::UI::Anim;
using Zelmar::UI::AnimationType;
using Zelmar::UI::EaseType;

TEST(AnimTest, FreshAnimCarriesItsTypeAndTheDefaults) {
    const Anim anim(AnimationType::Out);
    EXPECT_EQ(anim.animationType, AnimationType::Out);
    EXPECT_FALSE(anim.Enabled());
    // The type given to the constructor is passed on to all four motions, so a motion can be read
    // without its Anim.
    EXPECT_EQ(anim.move.animationType, AnimationType::Out);
    EXPECT_EQ(anim.rotate.animationType, AnimationType::Out);
    EXPECT_EQ(anim.scale.animationType, AnimationType::Out);
    EXPECT_EQ(anim.fade.animationType, AnimationType::Out);

    EXPECT_EQ(anim.move.moveDirection, Zelmar::UI::Move::MoveDirection::Left);
    EXPECT_EQ(anim.move.customPosition, engine::Vector3::zero());
    EXPECT_EQ(anim.move.easeType, EaseType::Ease);
    EXPECT_EQ(anim.move.ease, engine::Ease::Linear);
    EXPECT_TRUE(anim.move.animationCurve.empty());
    EXPECT_FLOAT_EQ(anim.move.startDelay, 0.0f);
    // Presets that leave a field out, or give it a bad value, end up with these defaults, so
    // changing one here also changes how such presets play.
    EXPECT_FLOAT_EQ(anim.move.duration, 0.3f);

    EXPECT_EQ(anim.rotate.rotation, engine::Vector3::zero());
    EXPECT_EQ(anim.rotate.rotateMode, engine::RotateMode::FastBeyond360);
    EXPECT_EQ(anim.scale.scale, engine::Vector3(0.4f, 0.4f, 0.4f));
    EXPECT_FLOAT_EQ(anim.fade.alpha, 1.0f);
    EXPECT_FLOAT_EQ(anim.fade.duration, 0.3f);
}

// With nothing enabled there is no earliest or latest motion to pick, and both results have to be
// 0 rather than a leftover limit or one of the timings set below.
TEST(AnimTest, DerivedValuesAreZeroWhenNothingIsEnabled) {
    Anim anim(AnimationType::In);
    // Timings of disabled motions never count.
    anim.move.startDelay = 2.0f;
    anim.fade.duration = 5.0f;
    EXPECT_FLOAT_EQ(anim.TotalDuration(), 0.0f);
    EXPECT_FLOAT_EQ(anim.StartDelay(), 0.0f);
}

// One choice of enabled motions with the results it must give. The timings are the same for each
// case and are set in the test body, so a change there means working out both expected values
// again.
struct TimingCase {
    bool move, rotate, scale, fade;
    float expectedTotal;
    float expectedStartDelay;
};

class AnimTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(AnimTimingTest, TotalAndStartDelayOnlyLookAtEnabledMotions) {
    const TimingCase& c = GetParam();
    Anim anim(AnimationType::In);
    anim.move.enabled = c.move;
    anim.move.startDelay = 0.1f;
    anim.move.duration = 0.3f; // ends at 0.4
    anim.rotate.enabled = c.rotate;
    anim.rotate.startDelay = 0.5f;
    anim.rotate.duration = 0.5f; // ends at 1.0
    anim.scale.enabled = c.scale;
    anim.scale.startDelay = 0.0f;
    anim.scale.duration = 0.2f; // ends at 0.2
    anim.fade.enabled = c.fade;
    anim.fade.startDelay = 0.3f;
    anim.fade.duration = 0.3f; // ends at 0.6
    // Holds because each case enables at least one motion; a case with none does not belong in
    // this suite.
    EXPECT_TRUE(anim.Enabled());
    EXPECT_FLOAT_EQ(anim.TotalDuration(), c.expectedTotal);
    EXPECT_FLOAT_EQ(anim.StartDelay(), c.expectedStartDelay);
}

INSTANTIATE_TEST_SUITE_P(Motions, AnimTimingTest,
                         ::testing::Values(TimingCase{true, false, false, false, 0.4f, 0.1f},
                                           TimingCase{false, true, false, false, 1.0f, 0.5f},
                                           TimingCase{true, true, true, true, 1.0f, 0.0f},
                                           TimingCase{false, true, false, true, 1.0f, 0.3f},
                                           TimingCase{true, false, false, true, 0.6f, 0.1f}));

TEST(AnimTest, CopyIsIndependentOfTheOriginal) {
    Anim original(AnimationType::State);
    original.scale.enabled = true;
    original.scale.animationCurve.AddKey(0.0f, 0.0f);
    original.scale.animationCurve.AddKey(1.0f, 1.0f);

    Anim copy = original.Copy();
    EXPECT_EQ(copy.animationType, AnimationType::State);
    EXPECT_TRUE(copy.scale.enabled);
    ASSERT_EQ(copy.scale.animationCurve.length(), 2);

    // The curve is the part most easily shared by a shallow copy. If both used the same keys, this
    // third key would raise the original's length from 2 to 3.
    copy.scale.animationCurve.AddKey(0.5f, 2.0f);
    copy.scale.enabled = false;
    EXPECT_EQ(original.scale.animationCurve.length(), 2);
    EXPECT_TRUE(original.scale.enabled);
}

// Nothing here enables the fade, yet it reports its full 0.25 + 0.5 = 0.75; leaving out disabled
// motions is up to Anim.
TEST(AnimTest, MotionTotalDurationIsDelayPlusDuration) {
    Zelmar::UI::Fade fade(AnimationType::In);
    fade.startDelay = 0.25f;
    fade.duration = 0.5f;
    EXPECT_FLOAT_EQ(fade.TotalDuration(), 0.75f);
}

// The defaults are sampled across the motions: the loop count and loop type on move, the duration
// on fade, the vibrato on scale and the elasticity on rotate.
TEST(AnimTest, LoopAndPunchDefaults) {
    const Zelmar::UI::Loop loop;
    EXPECT_FALSE(loop.autoStart);
    EXPECT_FALSE(loop.move.enabled);
    EXPECT_EQ(loop.move.loops, -1);
    EXPECT_EQ(loop.move.loopType, Zelmar::UI::Loop::LoopType::Yoyo);
    EXPECT_EQ(loop.rotate.rotateMode, Zelmar::UI::Loop::RotateMode::Fast);
    EXPECT_EQ(loop.scale.min, Zelmar::UI::ScaleLoop::DEFAULT_MIN);
    EXPECT_EQ(loop.scale.max, engine::Vector3(1.05f, 1.05f, 1.05f));
    EXPECT_FLOAT_EQ(loop.fade.min, 0.0f);
    EXPECT_FLOAT_EQ(loop.fade.max, 1.0f);
    EXPECT_FLOAT_EQ(loop.fade.duration, 0.3f);

    const Zelmar::UI::Punch punch;
    EXPECT_EQ(punch.move.punch, engine::Vector3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(punch.rotate.punch, engine::Vector3(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(punch.scale.punch, engine::Vector3(0.2f, 0.2f, 0.0f));
    EXPECT_EQ(punch.scale.vibrato, 4);
    EXPECT_FLOAT_EQ(punch.rotate.elasticity, 0.5f);
    EXPECT_FALSE(punch.move.enabled);
}

} // namespace
