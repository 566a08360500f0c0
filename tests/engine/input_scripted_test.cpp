/*
 * Checks scripted input and the recorder as two ends of one text format, with one JSON object per
 * line naming a frame, a control and a value. Loaded lines wait until the poll of their frame, and
 * remaining() counts those still waiting. The recorder writes changes made through InputDevices
 * under the frame that polls them, so a closed recording can be loaded after an engine reset and
 * played back to the same state.
 */
#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/pointer_space.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"

#include "engine/engine_fixture.hpp"
#include "support/temp_dir.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionType;
using engine::InputDevices;
using engine::InputRecorder;
using engine::InputState;
using engine::LogLevel;
using engine::ScriptedInput;
using engine::Time;
using engine::Vector2;
using testsupport::ReadFileText;
using testsupport::TempDir;
using testsupport::WriteFileText;

namespace {

using ScriptedInputTest = EngineTest;

TEST_F(ScriptedInputTest, ChangesApplyAtTheStartOfTheirFrame) {
    InputActionAsset asset;
    InputAction& right = asset.AddActionMap("Move").AddAction("TurnRight");
    right.AddBinding("<Keyboard>/d");
    right.Enable();
    std::vector<int64_t> performedAt;
    right.performed.Add(
        [&](const InputAction::CallbackContext&) { performedAt.push_back(Time::frameCount); });

    // The release for frame 5 is listed before the press for frame 3, so playback has to go by
    // frame number and not by line order.
    ASSERT_EQ(ScriptedInput::LoadFromString("{\"frame\":5,\"control\":\"<Keyboard>/d\",\"value\":0}\n"
                                            "{\"frame\":3,\"control\":\"<Keyboard>/d\",\"value\":1}\n"),
              2u);
    Frames(2);
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/d"));
    Frames(1);
    EXPECT_EQ(Time::frameCount, 3);
    EXPECT_TRUE(InputState::Current().IsPressed("<Keyboard>/d"));
    ASSERT_EQ(performedAt.size(), 1u);
    EXPECT_EQ(performedAt[0], 3) << "the callback runs in the poll of the named frame";
    // Frame 4 has no entry, and a control keeps its last value until another change arrives.
    Frames(1);
    EXPECT_TRUE(InputState::Current().IsPressed("<Keyboard>/d"));
    Frames(1);
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/d"));
    EXPECT_EQ(ScriptedInput::remaining(), 0u);
}

TEST_F(ScriptedInputTest, BadLinesAreSkippedAndNamed) {
    const std::string script = "# a comment\n"
                               "\n"
                               "{\"frame\":1,\"control\":\"<Pointer>/position\",\"value\":[10,20]}\n"
                               "not json\n"
                               "{\"frame\":1,\"control\":\"<Keyboard>/zz\",\"value\":1}\n"
                               "{\"frame\":1,\"control\":\"<Pointer>/position\",\"value\":3}\n"
                               "{\"frame\":1.5,\"control\":\"<Keyboard>/a\",\"value\":1}\n"
                               "{\"frame\":1,\"control\":\"<Keyboard>/a\",\"value\":1}\r\n";
    EXPECT_EQ(ScriptedInput::LoadFromString(script, "play.jsonl"), 2u);
    EXPECT_EQ(log->Count(LogLevel::Warning, "play.jsonl line 4"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "play.jsonl line 5"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "play.jsonl line 6"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "play.jsonl line 7"), 1);
    Frames(1);
    EXPECT_EQ(InputState::Current().pointerPosition(), Vector2(10.0f, 20.0f));
    EXPECT_TRUE(InputState::Current().IsPressed("<Keyboard>/a"));
}

TEST_F(ScriptedInputTest, FramesPastTheSignedRangeAreBadLinesNotPlayedAtOnce) {
    // 2^63 and 2^64 - 1 still read as JSON integers; cast to a signed frame
    // they would wrap below zero and play on the next poll.
    const std::string script = "{\"frame\":9223372036854775807,\"control\":\"<Keyboard>/a\",\"value\":1}\n"
                               "{\"frame\":9223372036854775808,\"control\":\"<Keyboard>/d\",\"value\":1}\n"
                               "{\"frame\":18446744073709551615,\"control\":\"<Keyboard>/d\",\"value\":1}\n";
    // The first line's frame is 2^63 - 1, the largest signed 64-bit value, so it is still a legal
    // frame.
    EXPECT_EQ(ScriptedInput::LoadFromString(script, "far.jsonl"), 1u);
    EXPECT_EQ(log->Count(LogLevel::Warning, "far.jsonl line 1"), 0);
    EXPECT_EQ(log->Count(LogLevel::Warning, "far.jsonl line 2"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "far.jsonl line 3"), 1);
    Frames(3);
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/d"));
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/a"));
    // The accepted line is still waiting for its distant frame; the rejected ones were never
    // queued.
    EXPECT_EQ(ScriptedInput::remaining(), 1u);
}

TEST_F(ScriptedInputTest, MissingFileIsAnError) {
    TempDir dir;
    // A missing file is reported by the return value and a single logged error, and leaves nothing
    // queued.
    EXPECT_FALSE(ScriptedInput::Load(dir / "absent.jsonl"));
    EXPECT_EQ(log->Count(LogLevel::Error, "absent.jsonl"), 1);
    EXPECT_EQ(ScriptedInput::remaining(), 0u);
}

TEST_F(ScriptedInputTest, RecordingReplaysToTheSameInput) {
    TempDir dir;
    const auto file = dir / "record.jsonl";
    ASSERT_TRUE(InputRecorder::Open(file));
    // Nothing changes in frame 1, so the recording has no line for it.
    Frames(1);
    InputDevices::Press("<Keyboard>/space");
    InputDevices::SetPointerPosition({540.0f, 960.5f});
    // Changes made after frame 1 are polled in frame 2 and recorded under that number. Frame 3
    // passes without a change, which puts the next ones in frame 4.
    Frames(2);
    InputDevices::Set("<Gamepad>/dpad", Vector2{-1.0f, 0.0f});
    InputDevices::Release("<Keyboard>/space");
    InputDevices::Release("<Keyboard>/space"); // no change: not written
    Frames(1);
    // Closed before the file is read, so that the text is complete.
    InputRecorder::Close();
    const std::string text = ReadFileText(file);
    // Within a frame the lines keep the order of the calls, and a release is written as value 0.
    // Five calls give four lines, as the second release changes nothing.
    EXPECT_EQ(text, "{\"frame\":2,\"control\":\"<Keyboard>/space\",\"value\":1}\n"
                    "{\"frame\":2,\"control\":\"<Pointer>/position\",\"value\":[540,960.5]}\n"
                    "{\"frame\":4,\"control\":\"<Gamepad>/dpad\",\"value\":[-1,0]}\n"
                    "{\"frame\":4,\"control\":\"<Keyboard>/space\",\"value\":0}\n");

    // Playback needs the frame count to start again. If it ran on from 4, the entries for frames 2
    // and 4 would both be due at once and space would already be up at the first check.
    engine::Engine::Instance().Reset();
    ASSERT_TRUE(ScriptedInput::Load(file));
    Frames(2);
    EXPECT_TRUE(InputState::Current().IsPressed("<Keyboard>/space"));
    EXPECT_EQ(InputState::Current().pointerPosition(), Vector2(540.0f, 960.5f));
    Frames(2);
    EXPECT_FALSE(InputState::Current().IsPressed("<Keyboard>/space"));
    EXPECT_EQ(InputState::Current().ReadVector2("<Gamepad>/dpad"), Vector2(-1.0f, 0.0f));
}

TEST_F(ScriptedInputTest, ScriptedChangesAreNotRecorded) {
    TempDir dir;
    ASSERT_TRUE(InputRecorder::Open(dir / "r.jsonl"));
    ScriptedInput::LoadFromString("{\"frame\":1,\"control\":\"<Keyboard>/a\",\"value\":1}");
    InputDevices::Press("<Keyboard>/b");
    Frames(1);
    InputRecorder::Close();
    // Both changes land in frame 1, but only the one made through InputDevices is written.
    EXPECT_EQ(ReadFileText(dir / "r.jsonl"), "{\"frame\":1,\"control\":\"<Keyboard>/b\",\"value\":1}\n");
}

// Scripts and recordings hold the pointer in the UI's reference space
// (1080 × 1920, origin lower left), whatever the screen: a tap recorded in a
// 540 × 960 window replays on the same spot headless, and back.
TEST_F(ScriptedInputTest, PointerPositionsAreInTheReferenceSpaceOnEveryScreen) {
    struct Case {
        int width, height;
        Vector2 screen;    // where the device layer has the pointer
        Vector2 reference; // what the file says
    };
    // In the 1280 x 720 rows the scale is 720 / 1920 = 0.375 pixels per unit, so the layout is 405
    // pixels wide and starts at x = 437.5. The point (10, 3) becomes ((10 - 437.5) / 0.375, 3 /
    // 0.375) = (-1140, 8). Positions outside the layout are converted and not clamped.
    const Case cases[] = {
        {1080, 1920, {540.0f, 960.5f}, {540.0f, 960.5f}}, // headless: the same numbers
        {540, 960, {135.0f, 900.0f}, {270.0f, 1800.0f}},   // a phone-sized window: half
        {1280, 720, {640.0f, 360.0f}, {540.0f, 960.0f}},   // landscape: centred, height fills
        {1280, 720, {10.0f, 3.0f}, {-1140.0f, 8.0f}},      // left of the layout's column
        // A phone taller than 9:16: the width fills, the height goes on past 1920.
        {1170, 2532, {1170.0f, 2532.0f}, {1080.0f, 2532.0f * 1080.0f / 1170.0f}},
    };
    // Restores the screen size in a destructor, so it also happens when a failed ASSERT returns
    // from the middle of the loop.
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::Reset(); }
    } screenBack;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Engine::Instance().Reset();
        engine::Screen::SetSize(c.width, c.height);
        const Vector2 toRef = engine::PointerSpace::ToReference(c.screen);
        EXPECT_NEAR(toRef.x, c.reference.x, 1e-3f);
        EXPECT_NEAR(toRef.y, c.reference.y, 1e-3f);

        TempDir dir;
        ASSERT_TRUE(InputRecorder::Open(dir / "r.jsonl"));
        InputDevices::SetPointerPosition(c.screen);
        Frames(1);
        InputRecorder::Close();
        const std::string recorded = ReadFileText(dir / "r.jsonl");
        // Parsing an empty string would throw, so the test stops here instead.
        ASSERT_FALSE(recorded.empty());
        // Parses the whole file as one document, which works only because the single pointer move
        // makes a single line.
        const nlohmann::json line = nlohmann::json::parse(recorded);
        EXPECT_NEAR(line["value"][0].get<float>(), c.reference.x, 1e-2f);
        EXPECT_NEAR(line["value"][1].get<float>(), c.reference.y, 1e-2f);

        // Played back, the script puts the pointer where it was recorded;
        // one axis alone converts the same way. (A reset forgets the screen
        // size once the UI has run in this process: it is the same screen.)
        engine::Engine::Instance().Reset();
        engine::Screen::SetSize(c.width, c.height);
        // The recording ends in a newline, so the added entry starts on its own line. It is due
        // one frame after the recorded one, which lets the two be checked in turn.
        ScriptedInput::LoadFromString(ReadFileText(dir / "r.jsonl") +
                                      "{\"frame\":2,\"control\":\"<Pointer>/position/y\",\"value\":480}\n");
        Frames(1);
        EXPECT_NEAR(InputState::Current().pointerPosition().x, c.screen.x, 1e-2f);
        EXPECT_NEAR(InputState::Current().pointerPosition().y, c.screen.y, 1e-2f);
        Frames(1);
        // Pixels per reference unit, as the case's own pair says.
        EXPECT_NEAR(InputState::Current().pointerPosition().y, 480.0f * c.screen.y / c.reference.y, 1e-2f);
    }
}

TEST_F(ScriptedInputTest, RecorderRefusesAnUnwritablePath) {
    TempDir dir;
    // The parent directories do not exist. Open does not create them, logs one error and leaves
    // the recorder closed.
    EXPECT_FALSE(InputRecorder::Open(dir / "no" / "such" / "dir.jsonl"));
    EXPECT_FALSE(InputRecorder::IsOpen());
    EXPECT_EQ(log->Count(LogLevel::Error, "dir.jsonl"), 1);
}

} // namespace
