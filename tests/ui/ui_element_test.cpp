/*
 * Checks how a UIElement wakes, shows and hides, when its events fire, and when its canvas and
 * object are switched off. MakeElement builds the element inactive and configures it before the
 * wake step, which adds components and records the start values. The first frame then runs the
 * setup that creates the waits for the events. Tests call Show or Hide and step time past the
 * delay, the duration or the short buffer after a hide. On a set-up element isVisible changes
 * within the call, while IsShowing and IsHiding last until the change ends or the opposite call
 * cuts in.
 */
#include "ui_test_fixture.hpp"

#include "ui/anim_preset_loader.hpp"
#include "ui/ui_element.hpp"

#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic_raycaster.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Zelmar::UI::AnimationType;
using Zelmar::UI::MoveDirection;
using Zelmar::UI::UIElement;

// Counts the four event lists of one element.
struct EventCounts {
    int inStart = 0;
    int inFinish = 0;
    int outStart = 0;
    int outFinish = 0;
    // The callbacks hold this object's address, so it must stay in place for as long as the
    // element can fire events.
    void Attach(UIElement& e) {
        e.OnInAnimationsStart.Add([this] { ++inStart; });
        e.OnInAnimationsFinish.Add([this] { ++inFinish; });
        e.OnOutAnimationsStart.Add([this] { ++outStart; });
        e.OnOutAnimationsFinish.Add([this] { ++outFinish; });
    }
};

class UIElementTest : public UITest {
protected:
    // An element with a 0.3 s fade each way, configured before it wakes.
    UIElement& MakeElement(const std::string& name, const std::function<void(UIElement&)>& configure = {},
                           engine::Transform* parent = nullptr) {
        engine::SceneObject* o = MakeRect(name, {200.0f, 100.0f}, parent);
        // Kept inactive while the component is added and configured, because waking records the
        // start values and loads presets. Settings made after that would come too late.
        o->SetActive(false);
        UIElement& e = o->AddComponent<UIElement>();
        e.inAnimations.fade.enabled = true;
        e.outAnimations.fade.enabled = true;
        // Calling an empty std::function throws, and the default argument is empty.
        if (configure) {
            configure(e);
        }
        o->SetActive(true);
        return e;
    }
    // Hides an element for good (instantly) and lets the hide finish.
    void HideNow(UIElement& e) {
        e.Hide(true, false);
        Frames(1);
    }
    // Dereferences without a check, so it may be used only once the element has woken and has its
    // canvas.
    static engine::Canvas& CanvasOf(UIElement& e) { return *e.GetComponent<engine::Canvas>(); }
};

TEST_F(UIElementTest, WakeAddsItsComponentsAndRecordsTheRestingState) {
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.disableGraphicRaycaster = true;
        Rect(el.gameObject()).SetAnchoredPosition3D({12, 34, 0});
        el.transform().SetLocalScale({2, 2, 2});
    });
    // No frame has run, so all that follows must come from the wake step and not from the later
    // setup.
    EXPECT_NE(e.GetComponent<engine::Canvas>(), nullptr);
    EXPECT_NE(e.GetComponent<engine::CanvasGroup>(), nullptr);
    ASSERT_NE(e.GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_FALSE(e.GetComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_EQ(e.startPosition, engine::Vector3(12, 34, 0));
    EXPECT_EQ(e.startScale, engine::Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(e.startAlpha, 1.0f);
    EXPECT_TRUE(e.isVisible);
    EXPECT_EQ(e.UIManager(), nullptr);
}

TEST_F(UIElementTest, CustomStartPositionWinsAtWakeAndOnActivation) {
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.useCustomStartAnchoredPosition = true;
        el.customStartAnchoredPosition = {50, 60, 0};
    });
    EXPECT_EQ(e.startPosition, engine::Vector3(50, 60, 0));
    EXPECT_EQ(Rect(e.gameObject()).anchoredPosition3D(), engine::Vector3(50, 60, 0));
    e.gameObject().SetActive(false);
    // Moved while inactive, so that only the activation itself can put it back at 50, 60.
    Rect(e.gameObject()).SetAnchoredPosition3D({0, 0, 0});
    e.gameObject().SetActive(true);
    EXPECT_EQ(Rect(e.gameObject()).anchoredPosition3D(), engine::Vector3(50, 60, 0));
}

TEST_F(UIElementTest, SetupCreatesTheWaitsFromTheInAnimations) {
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.inAnimations.fade.startDelay = 0.2f;
        el.inAnimations.fade.duration = 0.4f;
        el.outAnimations.fade.duration = 1.0f;
    });
    // The waits are empty until the first frame has run the setup.
    EXPECT_FALSE(e.WaitDelay().has_value());
    Frames(1);
    ASSERT_TRUE(e.WaitDelay().has_value());
    EXPECT_FLOAT_EQ(*e.WaitDelay(), 0.2f);
    // The duration wait includes the delay: 0.2 + 0.4 = 0.6. The 1 s Out fade plays no part in it.
    EXPECT_FLOAT_EQ(*e.WaitDuration(), 0.6f);
}

TEST_F(UIElementTest, ShowOnAShownElementChangesNothing) {
    EventCounts counts;
    UIElement& e = MakeElement("E");
    counts.Attach(e);
    Frames(1);
    e.Show(false);
    EXPECT_FALSE(e.IsShowing());
    // Much longer than the 0.3 s fade, so an event that was merely late would be counted too.
    RealSeconds(1.0f);
    EXPECT_TRUE(e.isVisible);
    EXPECT_EQ(counts.inStart, 0);
    EXPECT_EQ(counts.inFinish, 0);
    EXPECT_FLOAT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(UIElementTest, ShowAndHideWithoutMotionsWarnEvenWhenNothingWouldChange) {
    UIElement& e = MakeElement("Bare", [](UIElement& el) {
        el.inAnimations.fade.enabled = false;
        el.outAnimations.fade.enabled = false;
    });
    Frames(1);
    e.Show(false); // already visible
    // The expected text has two spaces before UIElement, which must match the logged message.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                         "[UI] [Bare] You are trying to SHOW the  UIElement, but you didn't enable any IN animations. To "
                         "fix this warning you should enable at least one IN animation."),
              1);
    e.Hide(false, false);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                         "[UI] [Bare] You are trying to HIDE the UIElement, but you didn't enable any OUT animations. "
                         "To fix this warning you should enable at least one OUT animation."),
              1);
    // Without an OUT motion Hide only warns and leaves the element as it was.
    EXPECT_TRUE(e.isVisible);
}

TEST_F(UIElementTest, ShowFiresInEventsAfterTheDelayAndTheTotalDuration) {
    EventCounts counts;
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.inAnimations.fade.startDelay = 0.2f;
        el.inAnimations.fade.duration = 0.3f;
    });
    counts.Attach(e);
    Frames(1);
    // Show changes nothing on a visible element, so it has to be hidden first.
    HideNow(e);
    e.Show(false);
    EXPECT_TRUE(e.isVisible);
    EXPECT_TRUE(e.IsShowing());
    // The In events are due at 0.2 s and at 0.2 + 0.3 = 0.5 s. The checks fall at 0.15, 0.25 and
    // 0.55 s.
    RealSeconds(0.15f);
    EXPECT_EQ(counts.inStart, 0);
    RealSeconds(0.1f);
    EXPECT_EQ(counts.inStart, 1);
    EXPECT_EQ(counts.inFinish, 0);
    RealSeconds(0.3f);
    EXPECT_EQ(counts.inFinish, 1);
    EXPECT_FALSE(e.IsShowing());
    EXPECT_TRUE(CanvasOf(e).enabled());
    EXPECT_FLOAT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(UIElementTest, HideDuringAShowSkipsTheFinalResetAndLeavesFromTheStart) {
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.inAnimations.fade.enabled = false;
        el.outAnimations.fade.enabled = false;
        el.inAnimations.move.enabled = true;
        el.inAnimations.move.moveDirection = MoveDirection::Left;
        el.outAnimations.move.enabled = true;
        el.outAnimations.move.moveDirection = MoveDirection::Right;
    });
    engine::RectTransform& rect = Rect(e.gameObject());
    Frames(1);
    HideNow(e);
    e.Show(false);
    RealSeconds(0.1f);
    // Makes sure the show is really under way; otherwise the jump back to 0 below would prove
    // nothing.
    ASSERT_LT(rect.anchoredPosition3D().x, -1.0f); // on its way in from the left
    e.Hide(false, false);
    EXPECT_FALSE(e.isVisible);
    EXPECT_FALSE(e.IsShowing());
    // The Out move starts from the start position: the element jumps back.
    EXPECT_FLOAT_EQ(rect.anchoredPosition3D().x, 0.0f);
    // Long enough for the Out move to end at 540 + 100 = 640 and for the canvas to go off, and
    // also for a leftover reset of the show to do its damage.
    RealSeconds(1.0f);
    // No final reset of the stopped show pulls it back to the start.
    EXPECT_FLOAT_EQ(rect.anchoredPosition3D().x, 640.0f);
    EXPECT_FALSE(CanvasOf(e).enabled());
}

TEST_F(UIElementTest, ShowDuringAHideSkipsTheSwitchOffAndTheDeactivation) {
    UIElement& e = MakeElement("E", [](UIElement& el) { el.disableWhenHidden = true; });
    Frames(1);
    e.Hide(false);
    // Still inside the 0.3 s fade, so the hide has not reached its final steps.
    RealSeconds(0.1f);
    e.Show(false);
    EXPECT_FALSE(e.IsHiding());
    // Undisturbed, the hide would have switched off the canvas and the object about 0.35 s after
    // it began. Waiting past that shows that Show cancelled both.
    RealSeconds(1.0f);
    EXPECT_TRUE(e.gameObject().activeSelf());
    EXPECT_TRUE(CanvasOf(e).enabled());
    EXPECT_TRUE(e.isVisible);
}

TEST_F(UIElementTest, InstantHideFiresNoOutEventAndDeactivatesAfterTheBuffer) {
    EventCounts counts;
    UIElement& e = MakeElement("E", [](UIElement& el) { el.disableWhenHidden = true; });
    counts.Attach(e);
    Frames(1);
    e.Hide(true);
    EXPECT_FALSE(e.isVisible);
    EXPECT_FLOAT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    // Not in the same frame.
    EXPECT_TRUE(e.gameObject().activeSelf());
    // Frames here are a sixtieth of a second: two fall short of the 0.05 s buffer and the third
    // reaches it.
    Frames(2); // 0.033 s
    EXPECT_TRUE(e.gameObject().activeSelf());
    Frames(1); // 0.05 s
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_FALSE(CanvasOf(e).enabled());
    EXPECT_EQ(counts.outStart, 0);
    EXPECT_EQ(counts.outFinish, 0);
}

TEST_F(UIElementTest, InstantHideWithoutDisableSwitchesTheCanvasAtOnce) {
    UIElement& e = MakeElement("E", [](UIElement& el) { el.dontDisableCanvasWhenHidden = false; });
    Frames(1);
    e.Hide(true, false);
    // Checked without running a frame: when Hide is told not to disable the object, the canvas and
    // raycaster go off within the call and do not wait for the buffer.
    EXPECT_FALSE(CanvasOf(e).enabled());
    EXPECT_FALSE(e.GetComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_TRUE(e.gameObject().activeSelf());
}

TEST_F(UIElementTest, CanvasStaysOnWhenAskedTo) {
    UIElement& e = MakeElement("E", [](UIElement& el) { el.dontDisableCanvasWhenHidden = true; });
    Frames(1);
    e.Hide(true, false);
    EXPECT_TRUE(CanvasOf(e).enabled());
    // The raycaster follows the canvas, so keeping one on keeps the other on.
    EXPECT_TRUE(e.GetComponent<engine::GraphicRaycaster>()->enabled());
}

TEST_F(UIElementTest, AnimatedHideEndsAtTheFirstFrameAfterOutDurationPlusBuffer) {
    UIElement& e = MakeElement("E", [](UIElement& el) { el.disableWhenHidden = true; });
    Frames(1);
    e.Hide(false);
    // The object goes off after the 0.3 s fade plus the 0.05 s buffer. Twenty frames make 0.333 s,
    // and the twenty-first reaches 0.35 s.
    Frames(20); // 0.333 s
    EXPECT_TRUE(e.gameObject().activeSelf());
    EXPECT_TRUE(e.IsHiding());
    Frames(1); // 0.35 s
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_FALSE(CanvasOf(e).enabled());
}

// Hide times its events with the waits that setup built from the In animations, so a changed In
// delay or duration also moves the Out events. They are due at 0.1 and 0.6 s here, and the checks
// at 0.05, 0.15, 0.45 and 0.65 s enclose both.
TEST_F(UIElementTest, OutEventsTakeTheInTiming) {
    EventCounts counts;
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.inAnimations.fade.startDelay = 0.1f;
        el.inAnimations.fade.duration = 0.5f; // In: 0.1 and 0.6
        el.outAnimations.fade.duration = 0.2f;
    });
    counts.Attach(e);
    Frames(1);
    e.Hide(false, false);
    RealSeconds(0.05f);
    EXPECT_EQ(counts.outStart, 0);
    RealSeconds(0.1f);
    EXPECT_EQ(counts.outStart, 1);
    RealSeconds(0.3f); // 0.45 s: the Out motion is long over
    EXPECT_EQ(counts.outFinish, 0);
    RealSeconds(0.2f); // 0.65 s
    EXPECT_EQ(counts.outFinish, 1);
    EXPECT_EQ(counts.inStart, 0);
}

TEST_F(UIElementTest, TimingRunsOnRealTimeWhileTheGameIsSlowed) {
    EventCounts counts;
    UIElement& e = MakeElement("E", [](UIElement& el) { el.disableWhenHidden = true; });
    counts.Attach(e);
    Frames(1);
    HideNow(e);
    e.ShowUiElement();
    // Slowed only after the show has begun. On scaled time the 0.35 s wait would be worth 0.035 s,
    // too little for the finish event or full alpha.
    engine::Time::timeScale = 0.1f;
    RealSeconds(0.35f);
    EXPECT_EQ(counts.inFinish, 1);
    EXPECT_FLOAT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    e.HideUiElement();
    Frames(20); // 0.333 s
    EXPECT_TRUE(e.gameObject().activeSelf());
    Frames(1); // 0.35 s
    EXPECT_FALSE(e.gameObject().activeSelf());
    // Exactly one, because the instant HideNow earlier fired no Out event.
    EXPECT_EQ(counts.outStart, 1);
}

TEST_F(UIElementTest, ShowUiElementActivatesAnInactiveElement) {
    UIElement& e = MakeElement("E", [](UIElement& el) { el.disableWhenHidden = true; });
    Frames(1);
    e.Hide(true);
    // Past the 0.05 s buffer, so the object is off when ShowUiElement is called; the ASSERT
    // confirms it.
    RealSeconds(0.1f);
    ASSERT_FALSE(e.gameObject().activeSelf());
    e.ShowUiElement();
    EXPECT_TRUE(e.gameObject().activeSelf());
    RealSeconds(0.4f);
    EXPECT_TRUE(e.isVisible);
    EXPECT_TRUE(CanvasOf(e).enabled());
}

TEST_F(UIElementTest, InstantShowLandsOnTheRestingStateNextFrame) {
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.inAnimations.scale.enabled = true;
        el.outAnimations.scale.enabled = true;
    });
    Frames(1);
    HideNow(e);
    // An Out scale record left at its defaults ends at 0.4 on each axis, which makes the return to
    // one visible.
    EXPECT_EQ(e.transform().localScale(), engine::Vector3(0.4f, 0.4f, 0.4f));
    e.Show(true);
    // The instant show still needs this frame to finish and clear IsShowing.
    Frames(1);
    EXPECT_FALSE(e.IsShowing());
    EXPECT_EQ(e.transform().localScale(), engine::Vector3::one());
    EXPECT_FLOAT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(UIElementTest, ShowBeforeTheFirstStartFiresNoEvents) {
    EventCounts counts;
    UIElement& e = MakeElement("E");
    counts.Attach(e);
    // Set by hand, since Show ignores an element that counts as visible and a proper hide would
    // first need a frame, which would create the waits.
    e.isVisible = false;
    e.Show(false); // the waits do not exist yet
    // The show itself still completes without the waits; only its events are dropped.
    RealSeconds(0.5f);
    EXPECT_EQ(counts.inStart, 0);
    EXPECT_EQ(counts.inFinish, 0);
    EXPECT_TRUE(e.isVisible);
    EXPECT_FALSE(e.IsShowing());
}

TEST_F(UIElementTest, ContainsChildElementsCountsTheSubtree) {
    UIElement& parent = MakeElement("Parent");
    UIElement& lone = MakeElement("Lone");
    // The parent has already woken when the child is made, so a count taken at wake would miss it.
    MakeElement("Child", {}, &parent.transform());
    Frames(1);
    EXPECT_TRUE(parent.containsChildUIElements);
    EXPECT_FALSE(lone.containsChildUIElements);
}

TEST_F(UIElementTest, PresetsReplaceTheAuthoredMotionsAtWake) {
    // The presets have to be loaded before the element is made, because they are looked up as it
    // wakes. The checks below run without a single frame in between.
    Zelmar::UI::AnimPresetLoader::LoadFolder();
    UIElement& e = MakeElement("E", [](UIElement& el) {
        el.loadInAnimationsPresetAtRuntime = true;
        el.inAnimationsPresetCategoryName = "Slide";
        el.inAnimationsPresetName = "FromLeft";
        el.loadOutAnimationsPresetAtRuntime = true;
        el.outAnimationsPresetCategoryName = "Nowhere";
        el.outAnimationsPresetName = "Missing";
        el.outAnimations.fade.duration = 0.7f;
    });
    EXPECT_TRUE(e.inAnimations.move.enabled);
    EXPECT_EQ(e.inAnimations.move.moveDirection, MoveDirection::Left);
    // A missing preset keeps the authored record.
    EXPECT_TRUE(e.outAnimations.fade.enabled);
    EXPECT_FLOAT_EQ(e.outAnimations.fade.duration, 0.7f);
    EXPECT_FALSE(e.outAnimations.move.enabled);
}

} // namespace

namespace {

// Under reduced motion a panel that would pop and slide in only fades: at
// every frame of its show and hide it stands at its resting place and size,
// while its opacity still moves.
TEST_F(UIElementTest, ReducedMotionLeavesOnlyTheFade) {
    // reducedMotion is static and shared by all elements, so a value left at true would change
    // later tests. The destructor restores it however the test ends, even on an early return.
    struct Reset {
        ~Reset() { UIElement::reducedMotion = false; }
    } reset;
    // The full run comes along as a control: it proves that the loops can detect movement, which
    // gives the absence of it in the reduced run a meaning.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        UIElement::reducedMotion = reduced;
        UIElement& e = MakeElement(reduced ? "Reduced" : "Full", [](UIElement& el) {
            el.inAnimations.scale.enabled = true;
            el.outAnimations.scale.enabled = true;
            el.inAnimations.move.enabled = true;
            el.inAnimations.move.moveDirection = MoveDirection::Top;
            el.outAnimations.move.enabled = true;
            el.outAnimations.move.moveDirection = MoveDirection::Top;
        });
        Frames(1);
        const engine::Vector3 rest = e.transform().localPosition();
        HideNow(e);
        e.Show(false);
        bool moved = false, faded = false;
        // Thirty frames are half a second, enough to cover the whole 0.3 s show. The flags gather
        // over all frames, so one frame out of place is enough to set moved.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            moved = moved || e.transform().localScale() != engine::Vector3::one() ||
                    (e.transform().localPosition() - rest).Magnitude() > 0.5f;
            const float alpha = e.GetComponent<engine::CanvasGroup>()->alpha();
            // Only values strictly between the ends count, so an opacity that jumped from 0 to 1
            // would not pass as a fade.
            faded = faded || (alpha > 0.01f && alpha < 0.99f);
        }
        EXPECT_EQ(moved, !reduced);
        EXPECT_TRUE(faded);
        e.Hide(false);
        // Cleared so that the movement seen during the show cannot stand in for the hide. The 30
        // frames below also cover the hide's 0.35 s.
        moved = false;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            moved = moved || e.transform().localScale() != engine::Vector3::one() ||
                    (e.transform().localPosition() - rest).Magnitude() > 0.5f;
        }
        EXPECT_EQ(moved, !reduced);
    }
}

} // namespace
