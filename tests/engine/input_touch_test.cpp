/*
 * Drives pointer input through whole frames and checks the finger events and finger list that come
 * out. A test sets a position or a press, runs a frame so that the engine turns that state into a
 * finger, then looks at the recorded events, a listener's captures or the list. The fixture's
 * three listeners share one list of strings, so the order of its entries is the order in which the
 * events fired.
 */
#include "engine/input/input_devices.hpp"
#include "engine/input/touch.hpp"

#include "engine/engine_fixture.hpp"

#include <string>
#include <vector>

using engine::Finger;
using engine::InputDevices;
using engine::Touch;
using engine::Vector2;

namespace {

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Touch::OnFingerDown.Add([this](const Finger& f) { Note("down", f); });
        Touch::OnFingerUpdate.Add([this](const Finger& f) { Note("update", f); });
        Touch::OnFingerUp.Add([this](const Finger& f) { Note("up", f); });
    }
    void Note(const char* what, const Finger& f) {
        // The x coordinate is cut to a whole number and y is left out, so an update at (130, 50)
        // becomes "update@130" and only a move along x shows.
        events.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(f.screenPosition.x)));
    }
    std::vector<std::string> events;
};

TEST_F(TouchTest, PointerMakesFingerDownUpdatesAndUp) {
    InputDevices::SetPointerPosition({100.0f, 50.0f});
    Frames(1);
    EXPECT_TRUE(events.empty()) << "moving without a press is no finger";
    InputDevices::SetPointerPressed(true);
    // The press frame yields two entries, "down@100" and "update@100": a new finger gets its first
    // update at once.
    Frames(1);
    InputDevices::SetPointerPosition({130.0f, 50.0f});
    Frames(1);
    // The pointer has not moved since the last frame, yet a held finger still reports, which gives
    // the second "update@130".
    Frames(1);
    InputDevices::SetPointerPressed(false);
    Frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"down@100", "update@100", "update@130", "update@130", "up@130"}));
    EXPECT_TRUE(Touch::fingers().empty());
}

TEST_F(TouchTest, FingerKnowsWhereItStartedAndHowFarItMoved) {
    Vector2 delta;
    Vector2 start;
    Touch::OnFingerUpdate.Add([&](const Finger& f) {
        delta = f.ScreenDelta();
        start = f.startScreenPosition;
    });
    InputDevices::SetPointerPosition({10.0f, 10.0f});
    InputDevices::SetPointerPressed(true);
    Frames(1);
    // From (10, 10) to (14, 13) is a delta of (4, 3), while the start position stays put.
    InputDevices::SetPointerPosition({14.0f, 13.0f});
    Frames(1);
    EXPECT_EQ(delta, Vector2(4.0f, 3.0f));
    EXPECT_EQ(start, Vector2(10.0f, 10.0f));
    ASSERT_EQ(Touch::fingers().size(), 1u);
}

TEST_F(TouchTest, ListenerRemovingItselfDuringTheEventIsSafe) {
    int calls = 0;
    int id = 0;
    // The id is captured by reference because Add returns it only once the lambda exists; the
    // listener reads it later, when the first press fires.
    id = Touch::OnFingerDown.Add([&](const Finger&) {
        ++calls;
        Touch::OnFingerDown.Remove(id);
    });
    for (int i = 0; i < 2; ++i) {
        InputDevices::SetPointerPressed(true);
        Frames(1);
        InputDevices::SetPointerPressed(false);
        Frames(1);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(TouchTest, ResetDropsListenersAndFingers) {
    InputDevices::SetPointerPressed(true);
    Frames(1);
    // The pointer is still held, so there is a live finger for Reset to drop along with the
    // listeners from SetUp.
    engine::Engine::Instance().Reset();
    EXPECT_TRUE(Touch::fingers().empty());
    EXPECT_EQ(Touch::OnFingerDown.Count(), 0);
}

} // namespace
