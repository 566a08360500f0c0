/*
 * Checks that while a capture is held, pointer and control input goes to its holder and to nothing
 * beneath, and that normal delivery resumes once it ends. The fixture sets up three kinds of
 * receiver under the layer (a button, finger listeners and input actions) and counts what reaches
 * them, while the layer logs its own share. A test begins the capture, feeds in device changes,
 * runs frames so that they are polled, and then compares the two sides.
 */
#include "engine/input/input_capture.hpp"

#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch.hpp"
#include "engine/ui/button.hpp"

#include "engine/ui_test_support.hpp"

#include <memory>
#include <string>
#include <vector>

using engine::InputDevices;
using engine::InputSystem;
using engine::PointerEventKind;
using engine::Vector2;

namespace {

// Movement binds only the left and right parts of its composite, so d held alone reads as (1, 0).
const char* ACTIONS = R"({
  "name": "Play",
  "maps": [{
    "name": "Move",
    "actions": [
      {"name": "Jump", "type": "Button"},
      {"name": "Movement", "type": "Value", "expectedControlType": "Vector2"}
    ],
    "bindings": [
      {"path": "<Keyboard>/space", "action": "Jump"},
      {"name": "2D Vector", "path": "2DVector", "action": "Movement", "isComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "action": "Movement", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "action": "Movement", "isPartOfComposite": true}
    ]
  }]
})";

// A full-screen layer that writes down what it is given.
class Layer final : public engine::InputCapture {
public:
    // Keeps the kind and drops the position, so a test can compare the whole sequence at once. Any
    // kind other than Down or Up is logged as "move".
    void OnCapturedPointer(const engine::PointerEvent& e) override {
        pointer.push_back(e.kind == PointerEventKind::Down ? "down"
                          : e.kind == PointerEventKind::Up ? "up"
                                                           : "move");
    }
    // Counts each change whatever its value, so a key pressed and released adds 2.
    void OnCapturedControl(engine::ControlRef, Vector2) override { ++controls; }
    std::vector<std::string> pointer;
    int controls = 0;
};

// A button in the middle of the screen, a finger listener and the player's
// actions: everything a tap or a key could reach under a full-screen layer.
class InputCaptureTest : public UiTest {
protected:
    // A failed ASSERT_NE returns from here before the lookups below use the null asset; gtest then
    // skips the test body but still runs TearDown.
    void SetUp() override {
        UiTest::SetUp();
        engine::SceneObject* canvas = MakeCanvas("Canvas");
        engine::SceneObject* button = MakeImage("Button", canvas, {400.0f, 400.0f});
        button->AddComponent<engine::Button>().onClick.Add([this] { ++clicks; });
        engine::Touch::OnFingerDown.Add([this](const engine::Finger&) { ++fingersDown; });
        engine::Touch::OnFingerUp.Add([this](const engine::Finger&) { ++fingersUp; });
        actions = engine::InputActionAsset::FromJson(ACTIONS);
        ASSERT_NE(actions, nullptr);
        jump = actions->FindAction("Jump");
        movement = actions->FindAction("Movement");
        jump->performed.Add([this](const engine::InputAction::CallbackContext&) { ++jumps; });
        actions->FindActionMap("Move")->Enable();
        Frames(1);
    }
    // The capture is held by pointer to a member of this fixture, so it has to end before the
    // fixture goes. Tests that already ended it, or reset the engine, make this call a second time
    // with no effect.
    void TearDown() override {
        InputSystem::Instance().EndCapture(&layer);
        UiTest::TearDown();
    }
    // Runs a frame after each half, so that the press and the release are polled separately and an
    // action sees the key held for one frame.
    void PressKey(const char* path) {
        InputDevices::Press(path);
        Frames(1);
        InputDevices::Release(path);
        Frames(1);
    }

    // Half of 1080 x 1920. The 400-unit button around it covers x from 340 to 740 and y from 760
    // to 1160, so a tap here lands well inside.
    static constexpr Vector2 CENTRE{540.0f, 960.0f};
    Layer layer;
    std::unique_ptr<engine::InputActionAsset> actions;
    engine::InputAction* jump = nullptr;
    engine::InputAction* movement = nullptr;
    int clicks = 0;
    int fingersDown = 0;
    int fingersUp = 0;
    int jumps = 0;
};

TEST_F(InputCaptureTest, ACapturedTapOrKeyReachesOnlyTheLayerAndEverythingComesBackAfterIt) {
    InputSystem::Instance().BeginCapture(&layer);
    Tap(CENTRE);
    PressKey("<Keyboard>/space");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(fingersDown, 0);
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(layer.pointer, (std::vector<std::string>{"move", "down", "up"}));
    // One for the press of space and one for its release. The tap adds nothing, since pointer
    // changes arrive through OnCapturedPointer instead.
    EXPECT_EQ(layer.controls, 2);

    InputSystem::Instance().EndCapture(&layer);
    Tap(CENTRE);
    PressKey("<Keyboard>/space");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fingersDown, 1);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(layer.controls, 2) << "an ended capture hears nothing more";
}

TEST_F(InputCaptureTest, APressUnderWayWhenTheLayerOpensNeverCompletesAClick) {
    InputDevices::SetPointerPosition(CENTRE);
    InputDevices::SetPointerPressed(true);
    Frames(1);
    ASSERT_EQ(fingersDown, 1);
    InputSystem::Instance().BeginCapture(&layer);
    // No frame runs between BeginCapture and this check, so the lift has to happen inside
    // BeginCapture itself.
    EXPECT_EQ(fingersUp, 1) << "the finger is lifted for everything under the layer";
    InputDevices::SetPointerPressed(false);
    Frames(1);
    InputSystem::Instance().EndCapture(&layer);
    // A click that was merely delayed by the capture would show up in this frame.
    Frames(1);
    EXPECT_EQ(clicks, 0);
    // The down was delivered before the capture began, so the layer hears only the release.
    EXPECT_EQ(layer.pointer, (std::vector<std::string>{"up"}));
}

TEST_F(InputCaptureTest, AKeyReleasedUnderTheLayerEndsItsActionWhenTheLayerCloses) {
    InputDevices::Press("<Keyboard>/d");
    Frames(1);
    ASSERT_EQ(movement->ReadValue<Vector2>(), Vector2(1.0f, 0.0f));
    InputSystem::Instance().BeginCapture(&layer);
    InputDevices::Release("<Keyboard>/d");
    // Polls the release while the layer holds the input, so the action is not told of it at this
    // point.
    Frames(1);
    InputSystem::Instance().EndCapture(&layer);
    // With the capture gone, this poll has to bring the action in line with the key's real state;
    // otherwise Movement would stay at (1, 0) with no key held.
    Frames(1);
    EXPECT_EQ(movement->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
}

TEST_F(InputCaptureTest, OnlyTheHolderEndsTheCaptureAndAResetDropsIt) {
    Layer other;
    InputSystem::Instance().BeginCapture(&layer);
    // The argument is compared with the current holder, so a layer that closes late cannot cut off
    // another one's capture.
    InputSystem::Instance().EndCapture(&other);
    EXPECT_EQ(InputSystem::Instance().capture(), &layer);
    engine::Engine::Instance().Reset();
    EXPECT_EQ(InputSystem::Instance().capture(), nullptr);
}

} // namespace
