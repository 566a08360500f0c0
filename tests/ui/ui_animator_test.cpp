/*
 * Checks UIAnimator's motions on a single element: where each move direction starts or ends, when
 * callbacks run, how tweens are named, and what a stop or a reset leaves behind. SetUp gives each
 * fixture test a fresh 200 by 100 element with its own canvas. A test fills an Anim record, hands
 * it to a static UIAnimator call together with the start value, steps time with Frames or
 * RealSeconds, and then reads the transform, the CanvasGroup or the tween list. The start value is
 * passed in each time, so expected results follow from that argument and the record. The last test
 * needs no element and checks constants alone.
 */
#include "ui_test_fixture.hpp"

#include "ui/anim.hpp"
#include "ui/ui_animator.hpp"

#include "engine/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Zelmar::UI::Anim;
using Zelmar::UI::AnimationType;
using Zelmar::UI::MoveDirection;
using Zelmar::UI::TweenIdAnimation;
using Zelmar::UI::TweenIdType;
using Zelmar::UI::UIAnimator;

class UIAnimatorTest : public UITest {
protected:
    // The base SetUp goes first so that the element is built on a finished fixture.
    void SetUp() override {
        UITest::SetUp();
        element = MakeRect("Element", {200.0f, 100.0f});
        // The animator finds the screen through the element's own canvas.
        element->AddComponent<engine::Canvas>();
        rect = &Rect(*element);
    }
    // Only the switch and the direction are set; duration, delay and ease stay at what Anim gives
    // for the type. Tests that wait 0.35 s therefore count on the default motion being shorter
    // than that.
    static Anim Moving(AnimationType type, MoveDirection direction) {
        Anim a(type);
        a.move.enabled = true;
        a.move.moveDirection = direction;
        return a;
    }
    // Plain pointers that this class never deletes. They are null until SetUp runs, and gtest
    // makes a new fixture object for each test, so none carries over.
    engine::SceneObject* element = nullptr;
    engine::RectTransform* rect = nullptr;
};

// The instance number comes first, so two elements running the same motion do not share an id.
// With instance number 42 the first case gives 42FadeIn.
TEST_F(UIAnimatorTest, TweenIdIsInstanceNumberMotionAndAnimation) {
    const std::string n = std::to_string(rect->GetInstanceID());
    EXPECT_EQ(UIAnimator::GetTweenId(*rect, TweenIdType::Fade, TweenIdAnimation::In), n + "FadeIn");
    EXPECT_EQ(UIAnimator::GetTweenId(*rect, TweenIdType::Rotate, TweenIdAnimation::State), n + "RotateState");
    EXPECT_EQ(UIAnimator::GetTweenId(*rect, TweenIdType::Move, TweenIdAnimation::Loop), n + "MoveLoop");
}

TEST_F(UIAnimatorTest, LeftMoveInStartsJustBeyondTheLeftEdgeAndEndsAtTheStart) {
    const engine::Vector3 start{10.0f, 20.0f, 0.0f};
    // The -640 below rests on this width: half of 1080 is 540, and a centred pivot adds 200 * 0.5
    // = 100. If the width is wrong the test ends here, before a puzzling position can be reported.
    ASSERT_FLOAT_EQ(root->GetComponent<engine::Canvas>()->rectTransform()->width(), 1080.0f);
    UIAnimator::Move(*rect, start, Moving(AnimationType::In, MoveDirection::Left));
    // No frame has run yet, so the jump to the off-screen point has to happen inside Move itself.
    // Only x leaves the start; y stays at 20.
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, -640.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().y, 20.0f);
    RealSeconds(0.35f);
    EXPECT_EQ(rect->anchoredPosition3D(), start);
}

TEST_F(UIAnimatorTest, TargetPositionsForEveryDirection) {
    // A pivot of 0 on one axis and 1 on the other makes the element's size count for nothing in x
    // and in full in y, so swapped axes would show up.
    rect->SetPivot({0.0f, 1.0f});
    // X = 540 + 200 * 0, Y = 960 + 100 * 1.
    const float x = 540.0f;
    const float y = 1060.0f;
    // Three different numbers show which parts of the start survive in each result.
    const engine::Vector3 s{7.0f, 8.0f, 9.0f};
    struct Case {
        MoveDirection direction;
        engine::Vector3 expected;
    };
    // The plain sides replace one axis and keep the other from the start, so Left keeps y at 8.
    // The compound directions set both x and y and keep only z, so TopCenter gives x 0 and not 7.
    // CustomPosition takes all three values from the record, and a number outside the enum gives
    // zero, z included.
    const Case cases[] = {
        {MoveDirection::Left, {-x, 8, 9}},        {MoveDirection::Right, {x, 8, 9}},
        {MoveDirection::Top, {7, y, 9}},          {MoveDirection::Bottom, {7, -y, 9}},
        {MoveDirection::TopLeft, {-x, y, 9}},     {MoveDirection::TopCenter, {0, y, 9}},
        {MoveDirection::TopRight, {x, y, 9}},     {MoveDirection::MiddleLeft, {-x, 0, 9}},
        {MoveDirection::MiddleCenter, {0, 0, 9}}, {MoveDirection::MiddleRight, {x, 0, 9}},
        {MoveDirection::BottomLeft, {-x, -y, 9}}, {MoveDirection::BottomCenter, {0, -y, 9}},
        {MoveDirection::BottomRight, {x, -y, 9}}, {MoveDirection::CustomPosition, {1, 2, 3}},
        {static_cast<MoveDirection>(99), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Anim a = Moving(AnimationType::Out, c.direction);
        // Set for every case, so a direction that wrongly read the custom position would fail.
        a.move.customPosition = {1, 2, 3};
        // The direction's number goes into the message because a failure in the loop names the
        // same source line for every case.
        EXPECT_EQ(UIAnimator::GetTargetPosition(*rect, s, a), c.expected) << static_cast<int>(c.direction);
    }
}

TEST_F(UIAnimatorTest, InstantMotionsJumpToTheEndWithoutCallbacks) {
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    Anim out(AnimationType::Out);
    out.move.enabled = out.rotate.enabled = out.scale.enabled = out.fade.enabled = true;
    out.move.moveDirection = MoveDirection::Right;
    out.rotate.rotation = {0, 0, 45};
    out.scale.scale = {0.5f, 0.5f, 0.5f};
    // The last argument asks for the instant form. Both callback slots share one counter, so the
    // single check for 0 covers start and complete in all four motions.
    UIAnimator::Move(*rect, engine::Vector3::zero(), out, count, count, true);
    UIAnimator::Rotate(*rect, engine::Vector3::zero(), out, count, count, true);
    UIAnimator::Scale(*rect, engine::Vector3::one(), out, count, count, true);
    UIAnimator::Fade(*rect, 1.0f, out, count, count, true);
    // Half the 1080 wide canvas plus half the 200 wide element: 540 + 100.
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, 640.0f);
    EXPECT_NEAR(rect->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(rect->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(element->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    // Half a second of frames would bring out a callback that was only postponed.
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(UIAnimatorTest, AnimatedMotionRunsStartAfterTheDelayAndCompleteAtTheEnd) {
    int started = 0;
    int completed = 0;
    Anim in = Moving(AnimationType::In, MoveDirection::Top);
    in.move.startDelay = 0.2f;
    in.move.duration = 0.3f;
    UIAnimator::Move(*rect, engine::Vector3::zero(), in, [&] { ++started; }, [&] { ++completed; });
    // With a delay of 0.2 s and a duration of 0.3 s, the start is due at 0.2 and the end at 0.5.
    // The checks fall at 0.1, 0.25 and 0.55 s, on either side of both moments.
    RealSeconds(0.1f);
    EXPECT_EQ(started, 0);
    RealSeconds(0.15f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 0);
    RealSeconds(0.3f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(UIAnimatorTest, DisabledRecordsAreSkippedUnlessForced) {
    const Anim none(AnimationType::In);
    // Away from zero, so that a move which was not skipped would be visible.
    rect->SetAnchoredPosition3D({5, 5, 0});
    UIAnimator::Move(*rect, engine::Vector3::zero(), none, {}, {}, true);
    UIAnimator::Fade(*rect, 1.0f, none, {}, {}, true);
    EXPECT_EQ(rect->anchoredPosition3D(), engine::Vector3(5, 5, 0));
    // A skipped fade does not even add the group.
    EXPECT_EQ(element->GetComponent<engine::CanvasGroup>(), nullptr);

    // The second true forces the record through although its move is switched off. An In move ends
    // at the start value, so the element goes from 5, 5 to zero.
    UIAnimator::Move(*rect, engine::Vector3::zero(), none, {}, {}, true, true);
    EXPECT_EQ(rect->anchoredPosition3D(), engine::Vector3::zero());
    UIAnimator::Fade(*rect, 1.0f, none, {}, {}, true, true);
    EXPECT_NE(element->GetComponent<engine::CanvasGroup>(), nullptr);
}

TEST_F(UIAnimatorTest, StateMotionsAreRelativeToTheStart) {
    Anim state(AnimationType::State);
    state.move.enabled = true;
    state.scale.enabled = true;
    // State scale is added to the start scale: 1 + 0.5 = 1.5 for x and y, and 1 + 0 = 1 for z.
    state.scale.scale = {0.5f, 0.5f, 0.0f};
    state.rotate.enabled = true;
    state.rotate.rotation = {0, 0, 300};
    const engine::Vector3 start{30, 40, 0};
    rect->SetAnchoredPosition3D(start);
    UIAnimator::Move(*rect, start, state);
    UIAnimator::Scale(*rect, engine::Vector3::one(), state);
    // Rotate is instant here, while Move and Scale are tweened and need the wait that follows.
    UIAnimator::Rotate(*rect, engine::Vector3(0, 0, 100), state, {}, {}, true);
    RealSeconds(0.4f);
    EXPECT_EQ(rect->anchoredPosition3D(), start);
    EXPECT_EQ(rect->localScale(), engine::Vector3(1.5f, 1.5f, 1.0f));
    // 100 + 300 wraps to 40.
    EXPECT_NEAR(rect->localEulerAngles().z, 40.0f, 1e-3f);
}

TEST_F(UIAnimatorTest, StoppingInMotionsLeavesTheElementWhereItWas) {
    int completed = 0;
    Anim in = Moving(AnimationType::In, MoveDirection::Left);
    in.move.duration = 1.0f;
    in.move.ease = engine::Ease::Linear;
    UIAnimator::Move(*rect, engine::Vector3::zero(), in, {}, [&] { ++completed; });
    // Halfway through a linear move from -640 to 0 the element is near -320. The wide bounds below
    // leave room for frame rounding and still prove that it was stopped on its way.
    RealSeconds(0.5f);
    UIAnimator::StopAnimations(rect, AnimationType::In);
    const float stoppedAt = rect->anchoredPosition3D().x;
    EXPECT_LT(stoppedAt, -100.0f);
    EXPECT_GT(stoppedAt, -640.0f);
    // Longer than the half second that was left, so a tween that survived the stop would have
    // reached 0 and called back. Stopping neither finishes the motion nor reports it as complete.
    RealSeconds(1.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, stoppedAt);
    EXPECT_EQ(completed, 0);
    // A null target has to be accepted quietly; reaching the end of the test is the check.
    UIAnimator::StopAnimations(nullptr, AnimationType::In);
}

TEST_F(UIAnimatorTest, StoppingOneTypeLeavesTheOthersRunning) {
    Anim out = Moving(AnimationType::Out, MoveDirection::Bottom);
    UIAnimator::Move(*rect, engine::Vector3::zero(), out);
    UIAnimator::StopAnimations(rect, AnimationType::In);
    UIAnimator::StopAnimations(rect, AnimationType::State);
    // The id is built with Out, the type that was started, so it still has to be found after the
    // In and State stops.
    EXPECT_TRUE(engine::Tweens::IsTweening(UIAnimator::GetTweenId(*rect, TweenIdType::Move, TweenIdAnimation::Out)));
    UIAnimator::StopAnimations(rect, AnimationType::Out);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(UIAnimatorTest, FadeInDropsToZeroThenReturnsToTheStartAlpha) {
    Anim in(AnimationType::In);
    in.fade.enabled = true;
    UIAnimator::Fade(*rect, 1.0f, in);
    // The group is fetched after Fade because Fade adds it when the element has none.
    auto* group = element->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    // Half of the 0.3 s default, so alpha should be near 0.5. The next wait brings the total to
    // 0.35 s, past the end.
    RealSeconds(0.15f);
    EXPECT_GT(group->alpha(), 0.2f);
    EXPECT_LT(group->alpha(), 0.8f);
    RealSeconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(UIAnimatorTest, FadeOutStopsTouchesAtOnce) {
    Anim out(AnimationType::Out);
    out.fade.enabled = true;
    UIAnimator::Fade(*rect, 1.0f, out);
    auto* group = element->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // Touches go off within the call while alpha is still 1, so the element cannot be pressed
    // during the fade.
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    RealSeconds(0.35f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(UIAnimatorTest, MotionsKeepRealTimeSpeedWhileTheGameIsSlowed) {
    // On scaled time the 0.35 s wait below would count as only 0.035 s, and none of the four
    // motions would be finished.
    engine::Time::timeScale = 0.1f;
    Anim in(AnimationType::In);
    in.move.enabled = in.rotate.enabled = in.scale.enabled = in.fade.enabled = true;
    in.rotate.rotation = {0, 0, 90};
    UIAnimator::Move(*rect, engine::Vector3::zero(), in);
    UIAnimator::Rotate(*rect, engine::Vector3::zero(), in);
    UIAnimator::Scale(*rect, engine::Vector3::one(), in);
    UIAnimator::Fade(*rect, 1.0f, in);
    RealSeconds(0.35f);
    EXPECT_EQ(rect->anchoredPosition3D(), engine::Vector3::zero());
    EXPECT_NEAR(rect->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(rect->localScale(), engine::Vector3::one());
    EXPECT_FLOAT_EQ(element->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(UIAnimatorTest, CurveEasingFollowsTheAuthoredCurve) {
    Anim in = Moving(AnimationType::In, MoveDirection::Left);
    in.move.duration = 1.0f;
    in.move.easeType = Zelmar::UI::EaseType::AnimationCurve;
    // Holds still for the first half, then jumps.
    in.move.animationCurve = engine::AnimationCurve({{0, 0}, {0.5f, 0}, {1, 1}}, engine::AnimationCurve::Interpolation::Linear);
    UIAnimator::Move(*rect, engine::Vector3::zero(), in);
    // At 0.4 s the curve is still flat at 0, so the move has not left -640. The second wait brings
    // the total to 1.05 s, past the 1 s duration.
    RealSeconds(0.4f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, -640.0f);
    RealSeconds(0.65f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, 0.0f);
}

TEST_F(UIAnimatorTest, StopLoopsKillsOnlyTheSuffixedLoops) {
    const std::string loopId = UIAnimator::GetTweenId(*rect, TweenIdType::Scale, TweenIdAnimation::Loop) + "Suffix";
    // Both tweens scale the same target in the same way and differ only in id, so the survival of
    // the second shows that StopLoops selects by id and not by target.
    engine::Tweens::Scale(*rect, 2.0f, 1.0f).SetId(loopId).SetLoops(-1);
    engine::Tweens::Scale(*rect, 2.0f, 1.0f).SetId("other").SetLoops(-1);
    UIAnimator::StopLoops(rect, "Suffix");
    EXPECT_FALSE(engine::Tweens::IsTweening(loopId));
    EXPECT_TRUE(engine::Tweens::IsTweening("other"));
    UIAnimator::StopLoops(nullptr, "Suffix");
}

TEST_F(UIAnimatorTest, ResetTargetRestoresStartValuesAndTouches) {
    auto& group = element->AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.2f);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    rect->SetAnchoredPosition3D({100, 100, 0});
    rect->SetLocalScale({3, 3, 3});
    rect->SetLocalEulerAngles({0, 0, 30});
    // The true asks for an instant reset, so each value is checked without running a frame.
    // Besides alpha, the reset turns touches back on.
    UIAnimator::ResetTarget(rect, {1, 2, 0}, {0, 0, 10}, {1, 1, 1}, 1.0f, true);
    EXPECT_EQ(rect->anchoredPosition3D(), engine::Vector3(1, 2, 0));
    EXPECT_NEAR(rect->localEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(rect->localScale(), engine::Vector3::one());
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocksRaycasts());
    UIAnimator::ResetTarget(nullptr, {}, {}, {}, 1.0f, true);
}

TEST_F(UIAnimatorTest, AnimatedResetTweensBackOnRealTime) {
    rect->SetAnchoredPosition3D({100, 0, 0});
    // With the time scale at 0, scaled time does not advance at all, so only a tween on real time
    // can bring x back from 100.
    engine::Time::timeScale = 0.0f;
    UIAnimator::ResetTarget(rect, engine::Vector3::zero(), engine::Vector3::zero(), engine::Vector3::one(), 1.0f, false);
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, 100.0f);
    // The extra 0.05 s covers frame rounding after the 0.1 s reset.
    RealSeconds(UIAnimator::DEFAULT_DURATION_RESET_TARGET + 0.05f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition3D().x, 0.0f);
}

// Pinned because the waits elsewhere depend on such values, as 0.35 s does on a 0.3 s motion.
TEST(UIAnimatorConstantsTest, DefaultsAsAuthored) {
    EXPECT_FLOAT_EQ(UIAnimator::DEFAULT_DURATION, 0.3f);
    EXPECT_FLOAT_EQ(UIAnimator::DEFAULT_START_DELAY, 0.0f);
    EXPECT_EQ(UIAnimator::DEFAULT_EASE, engine::Ease::Linear);
    EXPECT_EQ(UIAnimator::DEFAULT_LOOPS, -1);
    EXPECT_FLOAT_EQ(UIAnimator::DEFAULT_DURATION_ONCOMPLETE, 0.1f);
    EXPECT_FLOAT_EQ(UIAnimator::DEFAULT_DURATION_INIT_LOOP, 0.2f);
    EXPECT_FLOAT_EQ(UIAnimator::DEFAULT_DURATION_RESET_TARGET, 0.1f);
    EXPECT_TRUE(UIAnimator::isTimeScaleIndependent);
}

} // namespace
