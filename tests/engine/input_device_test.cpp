/*
 * Checks how the input system decides which kind of device was used last, and when it tells its
 * listeners. A change is queued along with its source and judged in the next poll, so the tests
 * run a frame between making a change and reading the result. The default device is both the
 * starting value and the one a reset returns to.
 */
#include "engine/input/control_path.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_system.hpp"

#include "engine/engine_fixture.hpp"

#include <string>
#include <vector>

using engine::ControlPath;
using engine::InputDeviceKind;
using engine::InputDevices;
using engine::InputSystem;
using engine::Vector2;

namespace {

class InputDeviceTest : public EngineTest {
protected:
    // The default device survives an engine reset, so it is put back to Touch here; otherwise a
    // test that changed it would alter the starting point of the next one.
    void TearDown() override {
        InputSystem::Instance().SetDefaultDevice(InputDeviceKind::Touch);
        EngineTest::TearDown();
    }
    // Goes to the input system directly, because a test has to name the source of the change. The
    // path is not checked here, so a table row needs one that resolves.
    static void Queue(const char* path, Vector2 value, InputSystem::Source source) {
        InputSystem::Instance().Queue(ControlPath::Resolve(path), value, source);
    }
};

// Each change starts from a player last seen on `from`; after it the last
// device must be `expected`.
struct Change {
    const char* what;
    // Installed as the default device, which also makes it the last device. Where it equals
    // `expected`, the row checks that the change is ignored.
    InputDeviceKind from;
    const char* path;
    Vector2 value;
    InputSystem::Source source;
    InputDeviceKind expected;
};

TEST_F(InputDeviceTest, TheLastDeviceIsTheOneAPlayerPressedOrPushed) {
    using S = InputSystem::Source;
    // Strength counts and sign does not: a stick at -0.8 or -0.9 switches the device, while drift
    // of (0.1, 0.1), a length of about 0.14, does not. Pointer movement without a press is ignored
    // as well. Derived changes are ignored even at full strength, because the pointer is what the
    // player is really using.
    const std::vector<Change> changes = {
        {"a key press", InputDeviceKind::Touch, "<Keyboard>/space", {1, 0}, S::Device, InputDeviceKind::Keyboard},
        {"a scripted key press", InputDeviceKind::Gamepad, "<Keyboard>/a", {1, 0}, S::Script, InputDeviceKind::Keyboard},
        {"a controller button", InputDeviceKind::Keyboard, "<Gamepad>/buttonSouth", {1, 0}, S::Device,
         InputDeviceKind::Gamepad},
        {"the stick pushed left", InputDeviceKind::Keyboard, "<Gamepad>/leftStick", {-0.9f, 0}, S::Device,
         InputDeviceKind::Gamepad},
        {"the stick's x alone pushed left", InputDeviceKind::Touch, "<Gamepad>/leftStick/x", {-0.8f, 0}, S::Device,
         InputDeviceKind::Gamepad},
        {"the d-pad", InputDeviceKind::Touch, "<Gamepad>/dpad/right", {1, 0}, S::Device, InputDeviceKind::Gamepad},
        {"stick drift", InputDeviceKind::Keyboard, "<Gamepad>/leftStick", {0.1f, 0.1f}, S::Device,
         InputDeviceKind::Keyboard},
        {"a pointer press", InputDeviceKind::Keyboard, "<Pointer>/press", {1, 0}, S::Device, InputDeviceKind::Touch},
        {"the mouse moved", InputDeviceKind::Keyboard, "<Pointer>/position", {300, 400}, S::Device,
         InputDeviceKind::Keyboard},
        {"an on-screen button the pointer holds", InputDeviceKind::Keyboard, "<Keyboard>/space", {1, 0}, S::Derived,
         InputDeviceKind::Keyboard},
        {"an on-screen stick the pointer holds", InputDeviceKind::Touch, "<Gamepad>/leftStick", {1, 0}, S::Derived,
         InputDeviceKind::Touch},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        engine::Engine::Instance().Reset();
        // Has to follow the reset, which returns to the default left by the previous row. The
        // d-pad row leaves Touch, for example, so the stick drift row starts from Keyboard only
        // through this call.
        InputSystem::Instance().SetDefaultDevice(c.from);
        Queue(c.path, c.value, c.source);
        Frames(1);
        EXPECT_EQ(InputSystem::Instance().lastDevice(), c.expected);
    }
}

TEST_F(InputDeviceTest, AReleaseKeepsTheDeviceAndEachRealChangeIsToldOnce) {
    std::vector<InputDeviceKind> told;
    const int id = InputSystem::Instance().deviceChanged().Add([&told](InputDeviceKind k) { told.push_back(k); });
    InputDevices::Press("<Keyboard>/d");
    Frames(1);
    InputDevices::Press("<Keyboard>/space"); // the same device again
    Frames(1);
    InputDevices::Set("<Pointer>/press", 1.0f);
    Frames(1);
    InputDevices::Release("<Keyboard>/d"); // a key let go while the finger is down
    Frames(1);
    InputDevices::Press("<Gamepad>/buttonSouth");
    Frames(1);
    // The listener holds a reference to the local `told`, so it must be removed before this test
    // returns.
    InputSystem::Instance().deviceChanged().Remove(id);
    // Five changes give three calls: space repeats the keyboard, and letting go of d does not
    // count as using it, so Touch stands until the gamepad press.
    EXPECT_EQ(told, (std::vector<InputDeviceKind>{InputDeviceKind::Keyboard, InputDeviceKind::Touch,
                                                  InputDeviceKind::Gamepad}));
    EXPECT_EQ(InputSystem::Instance().lastDevice(), InputDeviceKind::Gamepad);
}

TEST_F(InputDeviceTest, AResetGoesBackToTheDefaultDevice) {
    // Differs from the Touch that the fixture restores, so the check after the reset shows that
    // the configured default comes back and not a fixed one.
    InputSystem::Instance().SetDefaultDevice(InputDeviceKind::Keyboard);
    InputDevices::Press("<Gamepad>/buttonSouth");
    Frames(1);
    ASSERT_EQ(InputSystem::Instance().lastDevice(), InputDeviceKind::Gamepad);
    engine::Engine::Instance().Reset();
    EXPECT_EQ(InputSystem::Instance().lastDevice(), InputDeviceKind::Keyboard);
    EXPECT_EQ(InputSystem::Instance().defaultDevice(), InputDeviceKind::Keyboard);
}

} // namespace
