/*
 * Checks how control paths are parsed and how device changes become readable state. Calls on
 * InputDevices only queue a change; the next poll, run here by Frames, applies it and works out
 * which controls were pressed or released in that frame. Some tests keep the reference from
 * InputState::Current() across several frames, which relies on the state being updated in place.
 */
#include "engine/input/control_path.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_state.hpp"

#include "engine/engine_fixture.hpp"

#include <string>
#include <vector>

using engine::ControlKind;
using engine::ControlPart;
using engine::ControlPath;
using engine::InputDevices;
using engine::InputState;
using engine::LogLevel;
using engine::Vector2;

namespace {

using InputStateTest = EngineTest;

TEST(ControlPathTest, ResolvesPathsRegardlessOfCase) {
    struct Case {
        const char* path;
        const char* canonical;
    };
    // Matching ignores case, and the canonical form restores the standard spelling. The key "1" is
    // an alias whose canonical name is digit1.
    const std::vector<Case> cases = {
        {"<Keyboard>/a", "<Keyboard>/a"},
        {"<keyboard>/LeftArrow", "<Keyboard>/leftArrow"},
        {"<Keyboard>/1", "<Keyboard>/digit1"},
        {"<Gamepad>/dpad/left", "<Gamepad>/dpad/left"},
        {"<Gamepad>/leftStick/x", "<Gamepad>/leftStick/x"},
        {"<Pointer>/position", "<Pointer>/position"},
        {"<Gamepad>/buttonSouth", "<Gamepad>/buttonSouth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto ref = ControlPath::Resolve(c.path);
        ASSERT_TRUE(ref.valid());
        EXPECT_EQ(ControlPath::Canonical(ref), c.canonical);
    }
    // Each path breaks a different rule: it is empty, lacks the angle brackets, names no control,
    // names an unknown device, asks for a part of a plain key, or asks for a part that a d-pad
    // lacks.
    for (const char* bad :
         {"", "Keyboard/a", "<Keyboard>/", "<Mouse>/x", "<Keyboard>/a/left", "<Gamepad>/dpad/in"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ControlPath::Resolve(bad).valid());
    }
    // The whole d-pad is a vector, while one of its directions is a single value that acts like a
    // button.
    EXPECT_TRUE(ControlPath::IsVector(ControlPath::Resolve("<Gamepad>/dpad")));
    EXPECT_FALSE(ControlPath::IsVector(ControlPath::Resolve("<Gamepad>/dpad/up")));
    EXPECT_TRUE(ControlPath::IsButtonLike(ControlPath::Resolve("<Gamepad>/dpad/up")));
}

TEST_F(InputStateTest, ChangesApplyAtTheNextPoll) {
    InputDevices::Press("<Keyboard>/a");
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/a"));
    Frames(1);
    EXPECT_TRUE(InputState::Current().IsPressed("<Keyboard>/a"));
    EXPECT_TRUE(InputState::Current().WasPressedThisFrame("<Keyboard>/a"));
    Frames(1);
    // The press is reported only for the frame in which it was applied, although the key is still
    // held.
    EXPECT_FALSE(InputState::Current().WasPressedThisFrame("<Keyboard>/a"));
    InputDevices::Release("<Keyboard>/a");
    Frames(1);
    EXPECT_TRUE(InputState::Current().WasReleasedThisFrame("<Keyboard>/a"));
}

TEST_F(InputStateTest, DpadPartsAndVectorAgree) {
    InputDevices::Press("<Gamepad>/dpad/left");
    Frames(1);
    const InputState& s = InputState::Current();
    EXPECT_EQ(s.ReadVector2("<Gamepad>/dpad"), Vector2(-1.0f, 0.0f));
    InputDevices::Press("<Gamepad>/dpad/right");
    Frames(1);
    EXPECT_EQ(s.ReadVector2("<Gamepad>/dpad"), Vector2(0.0f, 0.0f)) << "both held cancel out";
    // The directions have to be remembered separately. If only the vector were kept, it would be
    // (0, 0) by now and the held right side would be lost.
    InputDevices::Release("<Gamepad>/dpad/left");
    Frames(1);
    EXPECT_EQ(s.ReadVector2("<Gamepad>/dpad"), Vector2(1.0f, 0.0f)) << "the other is still held";
    // Setting the whole vector replaces all four directions, so right drops to 0 without a release
    // of its own.
    InputDevices::Set("<Gamepad>/dpad", Vector2{0.0f, 1.0f});
    Frames(1);
    EXPECT_EQ(s.ReadFloat("<Gamepad>/dpad/up"), 1.0f);
    EXPECT_EQ(s.ReadFloat("<Gamepad>/dpad/right"), 0.0f);
}

TEST_F(InputStateTest, StickPartsEditTheVector) {
    InputDevices::Set("<Gamepad>/leftStick", Vector2{-0.5f, 0.25f});
    Frames(1);
    const InputState& s = InputState::Current();
    // A direction reads as a positive amount on its own side: x = -0.5 gives left 0.5 and right 0.
    // The axis parts x and y keep their sign.
    EXPECT_EQ(s.ReadFloat("<Gamepad>/leftStick/left"), 0.5f);
    EXPECT_EQ(s.ReadFloat("<Gamepad>/leftStick/right"), 0.0f);
    EXPECT_EQ(s.ReadFloat("<Gamepad>/leftStick/y"), 0.25f);
    InputDevices::Set("<Gamepad>/leftStick/right", 0.0f);
    Frames(1);
    EXPECT_EQ(s.ReadVector2("<Gamepad>/leftStick"), Vector2(-0.5f, 0.25f))
        << "releasing the other side keeps x";
    // The stick leans left, so zeroing this side clears x, where zeroing the right side did not.
    // The y value is untouched both times.
    InputDevices::Set("<Gamepad>/leftStick/left", 0.0f);
    Frames(1);
    EXPECT_EQ(s.ReadVector2("<Gamepad>/leftStick"), Vector2(0.0f, 0.25f));
}

TEST_F(InputStateTest, WrongPathsAndShapesAreRefused) {
    EXPECT_FALSE(InputDevices::Press("<Keyboard>/hyper"));
    EXPECT_FALSE(InputDevices::Set("<Gamepad>/dpad", 1.0f));
    EXPECT_FALSE(InputDevices::Set("<Keyboard>/a", Vector2{1.0f, 0.0f}));
    // One warning for each refused call: an unknown key, a single number for a vector control, and
    // a vector for a key.
    EXPECT_EQ(log->Count(LogLevel::Warning), 3);
    // Reading an unknown path gives 0 and does not fail.
    EXPECT_EQ(InputState::Current().ReadFloat("<Keyboard>/hyper"), 0.0f);
}

} // namespace
