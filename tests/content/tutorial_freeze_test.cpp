/*
 * Plays the first level's tutorial in the full game scene and checks that a hint which stops game
 * time also stops the level's countdown. The fixture clears engine and stored settings around each
 * run, and its helpers tick frames, send input and read the tutorial step, the countdown and the
 * time on screen from the game's singletons. The test takes the steps in order, and gives each
 * input only after the hint that asks for it is up.
 */
#include "content/scenes.hpp"

#include "screens/chapter_panel.hpp"
#include "screens/main_panel.hpp"
#include "screens/move_tutorial.hpp"
#include "screens/tutorial_mask.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"

#include "core/count_down_process.hpp"
#include "core/event_manager.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/wall_clock.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The whole game scene from a fresh save, played through the first level's
// tutorial with the keyboard, as a new desktop player would.
class TutorialFreezeTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::WallClock::UseSimulated(true);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        Scenes::Register();
        // Counts the ends of a level. The fixture's address is the key under which TearDown finds
        // the listener again.
        Zelmar::Core::EventManager::Instance().AddListener(
            Zelmar::Core::EventDelegate<EndGameEvent>(this, [this](const EndGameEvent&) { ++ends; }));
    }
    void TearDown() override {
        // The key is enough to remove the listener, so no callable is given. Left in place, it
        // would write to a fixture that no longer exists.
        Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<EndGameEvent>(this, nullptr));
        // A failed assertion can leave the test with the pointer down or time frozen, so both are
        // put back here.
        engine::InputDevices::SetPointerPressed(false);
        engine::Time::timeScale = 1.0f;
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(FRAME);
        }
    }
    // Frames until `done` holds, at most `seconds` of real time.
    bool TickUntil(const std::function<bool()>& done, float seconds) {
        // Counts frames and not game time, so the limit still works while time is frozen: 3
        // seconds are about 180 frames. The condition is checked before each frame, and a
        // condition already true costs none.
        for (int i = 0; i < static_cast<int>(seconds / FRAME) && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    // Holds the control for one frame and lets one frame pass after it, so the game sees both the
    // press and the release.
    void Tap(const char* control) {
        engine::InputDevices::Press(control);
        Frames(1);
        engine::InputDevices::Release(control);
        Frames(1);
    }
    void TapScreen() {
        engine::InputDevices::SetPointerPosition({540.0f, 300.0f});
        engine::InputDevices::SetPointerPressed(true);
        Frames(1);
        engine::InputDevices::SetPointerPressed(false);
        Frames(1);
    }
    static MoveTutorial& Move() { return MoveTutorial::Instance(); }
    // Asks for the mask too, since the step number alone does not show that the hint is on screen.
    static bool HintShown(int step) { return Move().step == step && Move().tutMask->IsShowing(); }
    static int CountDown() { return GameController::Instance().countDownProcess->Current(); }
    static std::string ShownTime() {
        const MainPanel* hud = UIMainManager::Instance().mainPanel.Get();
        return hud != nullptr && hud->timeTxt ? hud->timeTxt->text() : std::string("<none>");
    }

    int ends = 0;
};

TEST_F(TutorialFreezeTest, TheCountdownStandsStillWhileAHintFreezesPlay) {
    ASSERT_NE(engine::SceneManager::LoadScene("Gameplay"), nullptr);
    ASSERT_TRUE(TickUntil([] { return HintShown(1); }, 3.0f)) << "the Play button is pointed at";
    UIMainManager::Instance().chapterPanel->OnClickPlay();
    ASSERT_TRUE(TickUntil([] { return HintShown(3); }, 3.0f));
    // The move hint does not freeze play: the countdown runs under it.
    const int beforeMove = CountDown();
    // One frame more than a second, so rounding in the sum of sixtieths cannot hide the tick, yet
    // too short for a second one.
    Frames(60 + 1);
    EXPECT_EQ(CountDown(), beforeMove - 1);
    Tap("<Keyboard>/d");
    ASSERT_TRUE(TickUntil([] { return HintShown(4); }, 3.0f));
    Tap("<Keyboard>/space");
    ASSERT_TRUE(TickUntil([] { return HintShown(6) && engine::Time::timeScale == 0.0f; }, 5.0f))
        << "the trap hint freezes play";

    // Both steps freeze play: the tap at the end of the first round leads to step 7, and the one
    // after that ends the tutorial.
    for (int frozenStep : {6, 7}) {
        SCOPED_TRACE(frozenStep);
        ASSERT_TRUE(TickUntil([&] { return HintShown(frozenStep); }, 2.0f));
        const int count = CountDown();
        const std::string shown = ShownTime();
        // A countdown that had already run out would stand still as well and prove nothing.
        ASSERT_GT(count, 0);
        // Longer than the whole level's time: a running countdown would
        // have ended it.
        Frames(40 * 60);
        EXPECT_EQ(CountDown(), count);
        EXPECT_EQ(ShownTime(), shown);
        EXPECT_EQ(ends, 0);
        TapScreen();
    }

    // Play goes on (and the tutorial's diamond may win the level at once).
    ASSERT_TRUE(TickUntil([] { return Move().IsComplete() && engine::Time::timeScale == 1.0f; }, 2.0f));
    const double resumedAt = engine::Time::time;
    Frames(30);
    // Thirty frames at normal speed are 0.5 seconds of game time; 0.4 leaves room for rounding.
    EXPECT_GT(engine::Time::time, resumedAt + 0.4);
}

} // namespace
