/*
 * Feeds made-up pointer events to the on-screen hand overlay and checks where the hand sits, which
 * sprite it wears and when it hides. Events act at once, without a frame, while pose changes and
 * hiding need real time to pass. The overlay's switches, offset and frame ratio are static, so
 * they outlive a scene and are put back after a test. A second, parameterised fixture reuses the
 * same overlay to check the capture frame at several screen sizes.
 */
#include "screens_fixture.hpp"

#include "content/hand_controller_screen.hpp"

#include "screens/hand_controller.hpp"

#include "engine/input/pointer_event.hpp"
#include "engine/input/touch.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprites.hpp"

#include <gtest/gtest.h>

namespace {

// The overlay is a root canvas fitted to the 1080 × 1920 screen with its
// pivot in the middle, so a screen point lands at itself minus the centre.
constexpr engine::Vector2 CENTRE{540.0f, 960.0f};

class HandControllerTest : public ScreensTest {
protected:
    // The sprites are registered and the hand switched on before the overlay is built. The second
    // pair is the fingertip's place in the picture, in the same units as the size; the hand type
    // test expects it as the pivot.
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Sprites::Register({"hand_up_1", {120.0f, 160.0f}, {40.0f, 150.0f}});
        engine::Sprites::Register({"hand_down_1", {120.0f, 160.0f}, {40.0f, 150.0f}});
        HandController::isShowHand = true;
        hand = HandControllerScreen::Build();
        Frames(1);
    }
    // These values belong to the class and not to the overlay object, so without this a later test
    // would start with a leftover offset, follow mode or screen size.
    void TearDown() override {
        HandController::isShowHand = false;
        HandController::isHandFollowMouse = false;
        HandController::isHandShadow = false;
        HandController::handOffset = {};
        HandController::handRotation = 0.0f;
        HandController::frameSize = {9, 16};
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        ScreensTest::TearDown();
    }

    // Ending the poll right after the event makes every call a poll of its own, so a Down and an
    // Up sent back to back stay two separate events.
    static void Pointer(engine::PointerEventKind kind, engine::Vector2 at) {
        engine::Touch::HandlePointer({kind, at, {}, 0});
        engine::Touch::EndPoll();
    }
    bool HandShown() const { return hand->handTrans->gameObject().activeSelf(); }
    engine::Vector2 HandAt() const { return hand->handTrans->anchoredPosition(); }
    const std::string& Sprite() const { return hand->handImg->sprite(); }

    HandController* hand = nullptr;
};

TEST_F(HandControllerTest, OverlayStaysHiddenWhileSwitchedOff) {
    HandController::isShowHand = false;
    Pointer(engine::PointerEventKind::Down, CENTRE + engine::Vector2{100.0f, 200.0f});
    Frames(2);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(hand->isHolding());
    // Lifts the finger so that no touch is left held.
    Pointer(engine::PointerEventKind::Up, CENTRE);
}

TEST_F(HandControllerTest, HandFollowsTheFingerDownMoveAndUp) {
    ASSERT_FALSE(HandShown());
    Pointer(engine::PointerEventKind::Down, CENTRE + engine::Vector2{100.0f, 200.0f});
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(hand->isHolding());
    EXPECT_EQ(HandAt(), (engine::Vector2{100.0f, 200.0f}));
    EXPECT_EQ(Sprite(), "hand_up_1") << "the finger lifts before it presses";
    // The extra 0.02 s puts the check just past the delayed pose change.
    RealSeconds(HandController::POSE_DELAY + 0.02f);
    EXPECT_EQ(Sprite(), "hand_down_1");

    Pointer(engine::PointerEventKind::Move, CENTRE + engine::Vector2{-50.0f, 30.0f});
    EXPECT_EQ(HandAt(), (engine::Vector2{-50.0f, 30.0f}));

    // The lift carries its own position, and the hand moves there although no Move came before it.
    Pointer(engine::PointerEventKind::Up, CENTRE + engine::Vector2{-60.0f, 20.0f});
    EXPECT_FALSE(hand->isHolding());
    EXPECT_EQ(HandAt(), (engine::Vector2{-60.0f, 20.0f}));
    RealSeconds(HandController::POSE_DELAY + 0.02f);
    EXPECT_EQ(Sprite(), "hand_up_1");
    EXPECT_TRUE(HandShown());
    // Together with the wait above, the time since the lift is POSE_DELAY + 0.02 + tapTime.
    RealSeconds(hand->tapTime);
    EXPECT_FALSE(HandShown()) << "hidden tapTime + 0.1 s after the finger lifts";
}

TEST_F(HandControllerTest, FollowingKeepsTheHandAfterTheFingerLifts) {
    hand->SetHandFollowMouse(true);
    Pointer(engine::PointerEventKind::Down, CENTRE);
    Pointer(engine::PointerEventKind::Up, CENTRE);
    // Long enough for an ordinary release to have hidden the hand, so still seeing it comes from
    // follow mode.
    RealSeconds(HandController::POSE_DELAY + hand->tapTime + 0.1f);
    EXPECT_TRUE(HandShown());
}

TEST_F(HandControllerTest, NewPressIsNotHiddenByTheLastRelease) {
    Pointer(engine::PointerEventKind::Down, CENTRE);
    Pointer(engine::PointerEventKind::Up, CENTRE);
    // The second press comes while the first release's hiding is still due. The later wait of
    // tapTime + 0.2 s outlasts that moment, so a hide that had not been called off would show up
    // here.
    RealSeconds(HandController::POSE_DELAY + 0.02f);
    Pointer(engine::PointerEventKind::Down, CENTRE);
    RealSeconds(hand->tapTime + 0.2f);
    EXPECT_TRUE(HandShown());
    Pointer(engine::PointerEventKind::Up, CENTRE);
}

TEST_F(HandControllerTest, OffsetIsAddedToEveryPosition) {
    HandController::handOffset = {15.0f, -25.0f};
    Pointer(engine::PointerEventKind::Down, CENTRE + engine::Vector2{10.0f, 10.0f});
    // 10 + 15 = 25 across and 10 - 25 = -15 up.
    EXPECT_EQ(HandAt(), (engine::Vector2{25.0f, -15.0f}));
    Pointer(engine::PointerEventKind::Up, CENTRE);
}

TEST_F(HandControllerTest, HandTypePutsTheFingertipOnThePoint) {
    // Types count from one and the index from zero. The pivot is the fingertip as a share of the
    // sprite: 40/120 is about 0.333 and 150/160 is 0.9375.
    hand->SetHandType(1);
    EXPECT_EQ(HandController::handTypeIndex(), 0);
    EXPECT_EQ(Sprite(), "hand_down_1");
    EXPECT_NEAR(hand->handTrans->pivot().x, 40.0f / 120.0f, 1e-6f);
    EXPECT_NEAR(hand->handTrans->pivot().y, 150.0f / 160.0f, 1e-6f);
    hand->SetHandType(0);
    EXPECT_EQ(HandController::handTypeIndex(), 0) << "wraps instead of indexing before the list";
}

struct FrameCase {
    int screenWidth;
    int screenHeight;
    HandController::FrameRect expected;
};

class HandFrameTest : public HandControllerTest, public ::testing::WithParamInterface<FrameCase> {};

// The size is set first because the frame is worked out from the screen as it is at the call.
TEST_P(HandFrameTest, CaptureFrameKeepsNineBySixteen) {
    const FrameCase c = GetParam();
    engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    hand->CalculateFrameRect();
    const HandController::FrameRect& r = hand->frameRect();
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
}

// The height is kept and the width is whole sixteenths of it times nine. For 2400 that is 150 * 9
// = 1350, wider than the screen, so x is (1080 - 1350) / 2 = -135. For 1080 the sixteenth is cut
// from 67.5 to 67, giving 603 and not 607, and x is 658.5 cut to 658.
INSTANTIATE_TEST_SUITE_P(Screens, HandFrameTest,
                         ::testing::Values(FrameCase{1080, 2400, {-135, 0, 1350, 2400}},
                                           FrameCase{1080, 1920, {0, 0, 1080, 1920}},
                                           FrameCase{1920, 1080, {658, 0, 603, 1080}}));

} // namespace
