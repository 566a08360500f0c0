/*
 * Runs the move, chapter and booster tutorials in a scene made of a GameManager and the placed
 * screens, and checks their steps, masks, captions and saved progress. A test typically stores
 * settings, builds the scene, lets simulated time pass, then ends steps through a link, a direct
 * call or simulated input. Settings have to be stored before BuildScene, because the tutorials
 * resume from them. Engine, time scale, input devices and stored settings are static state shared
 * between tests, so the fixture resets them around each test, and tests that loop over cases reset
 * them again themselves.
 */
#include "content/tutorials_screen.hpp"
#include "content/ui_screens.hpp"

#include "screens/booster_tutorial.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_tutorial.hpp"
#include "screens/chapter_tutorial_link.hpp"
#include "screens/main_panel.hpp"
#include "screens/move_tutorial.hpp"
#include "screens/tutorial_mask.hpp"
#include "screens/tutorial_text.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/game_settings.hpp"
#include "gameplay/respawn_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"
#include "gameplay/input_reader.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/sprite_collection.hpp"
#include "gameplay/tutorial_description_data.hpp"

#include "core/event_manager.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raycast_result.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_reset.hpp"

#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"

#include "ui/texts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::StoredSettings;

// Step i gets the caption "move i" for steps 0 to 7, so the shown text tells which step supplied
// it. The booster table has a single entry for three steps, which makes the later steps keep the
// first one's words.
std::shared_ptr<TutorialDescriptionData> Captions() {
    auto data = std::make_shared<TutorialDescriptionData>();
    for (int i = 0; i < 8; ++i) {
        data->tutDes.push_back("move " + std::to_string(i));
    }
    data->chapterTutDes = {"next level", "keys"};
    data->boosterTutDes = {"shield"};
    return data;
}

// The game manager and the placed screens in one batch, as the game scene
// builds them, with the stored settings given before anything wakes.
class TutorialsTest : public ::testing::Test {
protected:
    // Length of one tick. Waits round up to whole ticks, so 0.1 s takes six of them.
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        // Kept in a field because tests search it and TearDown needs the same sink to remove it.
        log = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.settings = true, .logLevel = engine::LogLevel::Info, .logSink = log});
    }
    // Runs even when an ASSERT ended the test early, so a pointer still held down or a time scale
    // left at 0 by the trap and booster tests does not reach the next test.
    void TearDown() override {
        engine::InputDevices::SetPointerPressed(false);
        engine::Time::timeScale = 1.0f;
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
        StoredSettings::Reset();
    }

    // Instantiate runs the build function against a new root. A test may call this again after an
    // engine reset, which then acts as a further run of the game on whatever the settings store
    // holds.
    void BuildScene() {
        scene.name = "Scene";
        scene.build = [](engine::SceneObject& root) {
            engine::SceneObject* managerObject = engine::SceneObject::Create("GameManager", &root.transform());
            auto& manager = managerObject->AddComponent<GameManager>();
            auto sprites = std::make_shared<SpriteCollection>();
            sprites->heartSprite = {"heart_lost", "heart_full"};
            manager.spriteCollection = sprites;
            manager.tutorialDescriptionData = Captions();
            // Its start step reads the remote configuration and restricts
            // the log; neither belongs here.
            manager.SetEnabled(false);
            UiScreens::Place(&root.transform());
        };
        engine::Instantiate(scene);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(FRAME);
        }
    }
    // Counts unscaled time, so it finishes even while timeScale is 0, when a wait on game time
    // would loop for ever. Taking off 1e-6 keeps rounding in the summed frame times from costing
    // one more tick.
    void RealSeconds(float seconds) {
        const double until = engine::Time::unscaledTime + seconds - 1e-6;
        while (engine::Time::unscaledTime < until) {
            Frames(1);
        }
    }
    // Past the start routine's half second of game time and the 0.1 s
    // after which a fresh install's first step has settled.
    void StartUp() { RealSeconds(MoveTutorial::START_DELAY + MoveTutorial::StepDelay(0) + 3 * FRAME); }

    // Works in screen space, so the result can be given to the pointer or compared between rects
    // that have different parents.
    static engine::Vector2 CentreOf(const engine::RectTransform& rect) {
        const auto r = rect.ScreenRect();
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }
    // The position is set before the button goes down, so the tick sees the press at the right
    // place. The pointer stays down until Release, so a tap takes both calls and two ticks.
    void Press(engine::Vector2 at) {
        engine::InputDevices::SetPointerPosition(at);
        engine::InputDevices::SetPointerPressed(true);
        Frames(1);
    }
    void Release() {
        engine::InputDevices::SetPointerPressed(false);
        Frames(1);
    }
    // Returns the object that would receive a tap at this point, or null when nothing there takes
    // it.
    static engine::SceneObject* TopAt(engine::Vector2 at) {
        return engine::EventSystem::Instance().RaycastTop(at).gameObject.Get();
    }

    // These look the instances up on each call instead of keeping them, because a test may reset
    // the engine and build a second scene with new ones.
    MoveTutorial& Move() { return MoveTutorial::Instance(); }
    TutorialMask& MoveMask() { return *Move().tutMask; }
    MainPanel& Hud() { return *UIMainManager::Instance().mainPanel; }
    engine::RectTransform& PlayButton() { return *UIMainManager::Instance().chapterPanel->GetButtonPlay(); }
    // The GameManager writes the tutorials' progress when the application pauses. The message is
    // sent to it directly and does its work although BuildScene disabled the component.
    void SaveOnPause() { engine::Lifecycle::ApplicationPause(GameManager::Instance(), true); }

    engine::Template scene;
    std::shared_ptr<engine::MemoryLogSink> log;
};

TEST_F(TutorialsTest, SceneHoldsTheThreeTutorialsConnectedToTheGame) {
    BuildScene();
    // One frame lets the placed objects wake but is far short of the half second before the first
    // highlight.
    Frames(1);
    EXPECT_TRUE(MoveTutorial::HasInstance());
    EXPECT_TRUE(ChapterTutorial::HasInstance());
    EXPECT_TRUE(BoosterTutorial::HasInstance());
    EXPECT_TRUE(MoveTutorialLink::Connected());
    EXPECT_TRUE(ChapterTutorialLink::Connected());
    // Nothing shows before the start routine's wait.
    EXPECT_FALSE(MoveMask().IsShowing());
    EXPECT_FALSE(log->Contains("UI layout"));
}

TEST_F(TutorialsTest, FreshInstallHighlightsPlayThenTheMoveAreaThreeQuartersOfASecondLater) {
    BuildScene();
    StartUp();
    ASSERT_TRUE(MoveMask().IsShowing());
    EXPECT_EQ(Move().step, 1) << "step 0 ends itself and leaves its highlight up";
    // At eighty characters a second the six of "move 0" need 0.075 s, so this wait is enough for
    // the whole caption.
    RealSeconds(0.1f);
    EXPECT_EQ(Move().tutDes->tx_des->text(), "move 0");
    EXPECT_FALSE(Move().tutDes->bg->activeSelf());

    // The hole is 30 larger than the Play button each way, over its centre.
    const engine::RectTransform& play = PlayButton();
    const engine::RectTransform& hole = *MoveMask().rt;
    EXPECT_NEAR(hole.width(), play.width() + 30.0f, 1e-3f);
    EXPECT_NEAR(hole.height(), play.height() + 30.0f, 1e-3f);
    const engine::Vector2 playCentre = CentreOf(play);
    EXPECT_NEAR(CentreOf(hole).x, playCentre.x, 0.5f);
    EXPECT_NEAR(CentreOf(hole).y, playCentre.y, 0.5f);
    // The dark area swallows taps; the Play button stays pressable.
    EXPECT_EQ(TopAt(playCentre), &PlayButton().gameObject());
    // The hole's edge is half a button height plus 15 from the centre. With one canvas unit to a
    // pixel, a full button height lies beyond it for any button taller than 30.
    engine::SceneObject* outside = TopAt({playCentre.x, playCentre.y + play.height()});
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->transform().IsChildOf(MoveMask().transform()));
    for (const auto& image : MoveMask()._images) {
        // Colour channels run from 0 to 1, so an alpha of 200 out of 255 is about 0.784.
        EXPECT_NEAR(image->color().a, 200.0f / 255.0f, 1e-5f);
    }

    // The Play button ends the step whatever it is.
    MoveTutorialLink::EndStep();
    EXPECT_FALSE(MoveMask().IsShowing());
    EXPECT_FALSE(Move().tutDes->IsShowing());
    // The two waits add up to 0.75 s: 0.7 s falls just short of it, and the next 0.1 s passes it
    // with 0.05 s to spare.
    RealSeconds(0.7f);
    EXPECT_FALSE(MoveMask().IsShowing()) << "0.5 s to step 2, then 0.25 s to step 3";
    RealSeconds(0.1f);
    EXPECT_EQ(Move().step, 3);
    ASSERT_TRUE(MoveMask().IsShowing());
    // The caption has been typing for about 0.05 s, which is some four characters, so just the
    // first four are compared.
    EXPECT_EQ(Move().tutDes->tx_des->text().substr(0, 4), "move");
    const engine::RectTransform& area = *Hud().GetMoveLayout();
    EXPECT_NEAR(MoveMask().rt->width(), area.width(), 1e-3f);
    EXPECT_NEAR(MoveMask().rt->height(), area.height(), 1e-3f);
}

// A quick player taps Play before the highlight comes; the tutorial must
// still reach its move step in the level rather than wait for a Play button
// that is no longer there.
TEST_F(TutorialsTest, PlayTappedBeforeTheHighlightGoesOnToTheMoveStep) {
    BuildScene();
    // Two frames are far short of the start delay, so the Play press below arrives while step 0
    // has yet to show anything.
    Frames(2);
    ASSERT_EQ(Move().step, 0);
    ASSERT_FALSE(MoveMask().IsShowing());
    MoveTutorialLink::EndStep(); // Play
    StartUp();
    // The same wait as after an ordinary Play press: 0.5 s to step 2 and 0.25 s to step 3, even
    // when counted from the end of the start routine.
    RealSeconds(0.8f);
    EXPECT_EQ(Move().step, 3);
    ASSERT_TRUE(MoveMask().IsShowing());
    EXPECT_NEAR(MoveMask().rt->width(), Hud().GetMoveLayout()->width(), 1e-3f);
}

TEST_F(TutorialsTest, MovementStepsAdvanceOnlyOnTheirOwnActions) {
    BuildScene();
    // Turns the simulated pointer and keys into game input. Tests that end steps through the link
    // do without it.
    engine::SceneObject* reader = engine::SceneObject::Create("Reader");
    reader->AddComponent<InputReader>();
    StartUp();
    MoveTutorialLink::EndStep(); // Play
    RealSeconds(0.8f);
    ASSERT_EQ(Move().step, 3);

    // The jump button does nothing while the tutorial waits for a move.
    Hud().OnClickJump();
    EXPECT_EQ(Move().step, 3);

    // The move control under the hole takes the press and ends the step.
    engine::SceneObject& left = Hud().movementRemotes[0]->transform().GetChild(0)->gameObject();
    Press(CentreOf(static_cast<engine::RectTransform&>(left.transform())));
    EXPECT_EQ(Move().step, 4);
    Release();
    EXPECT_EQ(Move().step, 4) << "releasing reads no movement";
    // Covers the wait before the jump highlight, whose hole must now lie over the jump button and
    // no longer over the move area.
    RealSeconds(0.3f);
    ASSERT_TRUE(MoveMask().IsShowing());
    EXPECT_NEAR(CentreOf(*MoveMask().rt).x, CentreOf(*Hud().GetJumpBt()).x, 0.5f);
    EXPECT_EQ(Move().tutDes->tx_des->text().substr(0, 4), "move");

    // Moving again is not the jump.
    Press(CentreOf(static_cast<engine::RectTransform&>(left.transform())));
    Release();
    EXPECT_EQ(Move().step, 4);

    // This press goes through the hole to the real button. Step 5 shows nothing of its own at
    // first, so mask and caption are both gone right after it.
    Press(CentreOf(*Hud().GetJumpBt()));
    Release();
    EXPECT_EQ(Move().step, 5);
    EXPECT_FALSE(MoveMask().IsShowing());
    EXPECT_FALSE(Move().tutDes->IsShowing());
}

TEST_F(TutorialsTest, MovingBeforeTheMoveHighlightCountsAsTheMove) {
    BuildScene();
    StartUp();
    MoveTutorialLink::EndStep();
    RealSeconds(0.55f); // step 2 has ended itself; the move highlight is 0.25 s away
    ASSERT_EQ(Move().step, 3);
    ASSERT_FALSE(MoveMask().IsShowing());
    MoveTutorialLink::EndStep(); // the movement input
    EXPECT_EQ(Move().step, 4);
    // The highlight planned for step 3 would come due within this wait. It must neither set the
    // step back nor cover the move area, which is why the hole is compared with the jump button.
    RealSeconds(0.3f);
    EXPECT_EQ(Move().step, 4);
    ASSERT_TRUE(MoveMask().IsShowing());
    EXPECT_NEAR(CentreOf(*MoveMask().rt).x, CentreOf(*Hud().GetJumpBt()).x, 0.5f);
}

// A desktop player jumps with a key or a controller button, never touching
// the on-screen button; the jump step must end all the same.
TEST_F(TutorialsTest, AJumpFromAnyDeviceEndsTheJumpStep) {
    for (const char* jumpControl : {"<Keyboard>/space", "<Keyboard>/upArrow", "<Gamepad>/buttonSouth"}) {
        SCOPED_TRACE(jumpControl);
        // SetUp ran once for the whole test, so each control has to make its own fresh install:
        // engine and store are both reset before the scene is built again.
        engine::Engine::Instance().Reset();
        StoredSettings::Reset();
        BuildScene();
        engine::SceneObject* reader = engine::SceneObject::Create("Reader");
        reader->AddComponent<InputReader>();
        StartUp();
        MoveTutorialLink::EndStep(); // Play
        RealSeconds(0.8f);
        // Moves by key to end step 3, then lets go, so that at step 4 the jump control is the one
        // input still acting.
        engine::InputDevices::Press("<Keyboard>/d");
        Frames(1);
        engine::InputDevices::Release("<Keyboard>/d");
        Frames(1);
        ASSERT_EQ(Move().step, 4);
        RealSeconds(0.3f);
        ASSERT_TRUE(MoveMask().IsShowing());

        engine::InputDevices::Press(jumpControl);
        Frames(1);
        engine::InputDevices::Release(jumpControl);
        Frames(1);
        EXPECT_EQ(Move().step, 5);
        EXPECT_FALSE(MoveMask().IsShowing());
    }
}

// The hint of a step still waiting for its move must not outlive the level:
// over the "Level failed" panel its dark overlay would take every tap.
TEST_F(TutorialsTest, TheHintGoesWhenTheLevelEndsAndComesBackWithPlay) {
    struct Case {
        const char* what;
        // A callable, because the three events are of different types and could not share one
        // field.
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"lost", [] { Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{}); }},
        {"revive offered", [] { Zelmar::Core::EventManager::Instance().Raise(ReviveEvent{}); }},
        {"won", [] { Zelmar::Core::EventManager::Instance().Raise(WinGameEvent{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Instance().Reset();
        StoredSettings::Reset();
        BuildScene();
        StartUp();
        MoveTutorialLink::EndStep(); // Play
        RealSeconds(0.8f);
        ASSERT_EQ(Move().step, 3);
        ASSERT_TRUE(MoveMask().IsShowing());
        // A point on the dark part of the overlay, close to the screen's corner. Something must
        // take the ray there, or the later check that the mask is gone would prove little.
        const engine::Vector2 outsideTheHole{10.0f, 10.0f};
        ASSERT_NE(TopAt(outsideTheHole), nullptr) << "the overlay takes taps while it shows";

        c.end();
        Frames(1);
        EXPECT_FALSE(MoveMask().IsShowing());
        EXPECT_FALSE(Move().tutDes->IsShowing());
        EXPECT_EQ(Move().step, 3) << "the step still waits for its move";

        // Play again (a restart or a revive): the hint is back.
        Zelmar::Core::EventManager::Instance().Raise(RespawnEvent{});
        Frames(1);
        // One frame is enough here: the returning hint does not repeat the wait that came before
        // its first showing.
        EXPECT_TRUE(MoveMask().IsShowing());
    }
}

TEST_F(TutorialsTest, TrapAndDiamondStepsFreezeTheGameUntilTheLastStep) {
    // Four is what the resume rule stores for a player who left during steps 5 to 7, so this test
    // starts where such a player comes back.
    StoredSettings::SetInt("step", 4);
    BuildScene();
    StartUp();
    EXPECT_EQ(Move().step, 4);
    EXPECT_FALSE(MoveMask().IsShowing()) << "a resumed step waits for its trigger";
    // On a resume it is Play that moves step 4 to 5. In a first run the jump makes the same
    // change.
    MoveTutorialLink::EndStep(); // Play
    EXPECT_EQ(Move().step, 5);
    RealSeconds(0.55f);
    // The spawner has placed the trap and ended step 5.
    EXPECT_EQ(Move().step, 6);
    RealSeconds(0.55f);
    ASSERT_TRUE(MoveMask().IsShowing());
    // Game time stands still from here until step 8, so the waits below pass just because they
    // count real time.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_NEAR(MoveMask().rt->width(), 600.0f, 1e-3f);
    EXPECT_NEAR(MoveMask().rt->height(), 300.0f, 1e-3f);
    EXPECT_EQ(Move().tutDes->tx_des->text().substr(0, 6), "move 6");

    // A tap anywhere, even on the dark area, goes on.
    Press({10.0f, 10.0f});
    Release();
    EXPECT_EQ(Move().step, 7);
    RealSeconds(0.15f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "still frozen for the diamond";
    // The width tells the two holes apart: the trap's was 600 wide, the diamond's is 100.
    EXPECT_NEAR(MoveMask().rt->width(), 100.0f, 1e-3f);
    RealSeconds(1.0f);
    EXPECT_EQ(Move().tutDes->tx_des->text(), "move 7") << "typed out on real time while frozen";

    Press({10.0f, 10.0f});
    Release();
    EXPECT_EQ(Move().step, 8);
    // Gives step 8 time to run, which lets the game go on again and marks the tutorial complete.
    RealSeconds(0.15f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(Move().IsComplete());
    EXPECT_FALSE(MoveMask().IsShowing());
    EXPECT_FALSE(Move().btNextStep->gameObject().activeInHierarchy()) << "the tap catcher goes with the mask";
    EXPECT_TRUE(Hud().arrowTut->gameObject().activeSelf());

    // Done: further ends change nothing.
    MoveTutorialLink::EndStep();
    Hud().OnClickJump();
    EXPECT_EQ(Move().step, 8);
}

// The step and the flag are put on the tutorial, and savedStep is what the store must hold after a
// pause. The rows have steps 0, 3 and 4 saved as 0, steps 5 to 7 saved as 4, and steps 8 and 9
// saved as they are.
struct TutorialsResumeRuleTestCase {
    int step;
    bool complete;
    int savedStep;
};

// Built on the scene fixture, so each row runs as a test of its own with a newly reset engine and
// store.
class TutorialsResumeRuleTest : public TutorialsTest,
                                public ::testing::WithParamInterface<TutorialsResumeRuleTestCase> {};

TEST_P(TutorialsResumeRuleTest, SavedMovementStepFollowsTheResumeRule) {
    const TutorialsResumeRuleTestCase& c = GetParam();
    SCOPED_TRACE(c.step);
    BuildScene();
    Frames(1);
    // Written straight to the fields, which skips the waits between steps. After a single frame
    // the start routine is still waiting, so it does not change them before the save.
    Move().step = c.step;
    Move().isComplete = c.complete;
    SaveOnPause();
    // The default of -1 tells a key that was not written from one that holds 0.
    EXPECT_EQ(StoredSettings::GetInt("step", -1), c.savedStep);
    EXPECT_EQ(StoredSettings::GetInt("is_complete", -1), c.complete ? 1 : 0);
}

// The row 6, false, 4 is a player who leaves at the trap: starting again from 4, a Play press
// leads to 5 and on to the trap. The row 9, false, 9 shows that a late step is kept for its
// number, without the complete flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialsResumeRuleTest,
    ::testing::Values(TutorialsResumeRuleTestCase{0, false, 0}, TutorialsResumeRuleTestCase{3, false, 0},
                      TutorialsResumeRuleTestCase{4, false, 0}, TutorialsResumeRuleTestCase{5, false, 4},
                      TutorialsResumeRuleTestCase{6, false, 4}, TutorialsResumeRuleTestCase{7, false, 4},
                      TutorialsResumeRuleTestCase{8, true, 8}, TutorialsResumeRuleTestCase{9, false, 9}));

TEST_F(TutorialsTest, QuitDuringTheTrapStepResumesAtThePlayPress) {
    StoredSettings::SetInt("step", 4);
    BuildScene();
    StartUp();
    MoveTutorialLink::EndStep();
    // Step 5 ends itself after about half a second and step 6 shows after about as long again, so
    // at 1.2 s the quit falls inside the frozen trap step.
    RealSeconds(1.2f);
    ASSERT_EQ(Move().step, 6);
    // Quitting must save by the same rule as pausing, so the step 6 in play is stored as 4.
    engine::Lifecycle::ApplicationQuit(GameManager::Instance());
    EXPECT_EQ(StoredSettings::GetInt("step", -1), 4);
    EXPECT_EQ(StoredSettings::GetInt("is_complete", -1), 0);
}

TEST_F(TutorialsTest, CompletedTutorialsNeverShowAgain) {
    // The five keys cover all three tutorials: is_complete and step for movement, room_tut and
    // key_tut for the two chapter steps, and is_complete_booster_step for the booster.
    StoredSettings::SetInt("is_complete", 1);
    StoredSettings::SetInt("step", 8);
    StoredSettings::SetInt("room_tut", 1);
    StoredSettings::SetInt("key_tut", 1);
    StoredSettings::SetInt("is_complete_booster_step", 1);
    BuildScene();
    StartUp();
    RealSeconds(1.0f);
    EXPECT_TRUE(Move().IsComplete());
    EXPECT_FALSE(MoveMask().IsShowing());
    // Tries both ways in, ending a step through the link and starting one directly. A tutorial
    // that answered either would bring up the mask or freeze the game.
    MoveTutorialLink::EndStep();
    Move().StartStep();
    RealSeconds(1.0f);
    EXPECT_FALSE(MoveMask().IsShowing());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    ChapterTutorial& chapter = ChapterTutorial::Instance();
    EXPECT_TRUE(chapter.isCompleteStepNextRoom);
    EXPECT_TRUE(chapter.isCompleteStepKey);
    ChapterTutorialLink::StartStepNextRoom();
    ChapterTutorialLink::StartStepKey();
    // Longer than the 1.8 s by which the room step has shown its caption and its highlight, so a
    // late one would be caught as well.
    RealSeconds(2.0f);
    EXPECT_FALSE(chapter.tutMask->IsShowing());
    EXPECT_FALSE(chapter.tutDes->IsShowing());

    BoosterTutorial& booster = BoosterTutorial::Instance();
    EXPECT_TRUE(booster.IsComplete());
    booster.BeginTut();
    RealSeconds(0.2f);
    // Called directly after BeginTut has had its time, since starting a step must respect
    // completion by itself and not rely on BeginTut to stop it.
    booster.StartStep();
    EXPECT_FALSE(booster.tutMask->IsShowing());
    EXPECT_FALSE(booster.tutDes->IsShowing());

    // Saving keeps them complete.
    SaveOnPause();
    EXPECT_EQ(StoredSettings::GetInt("is_complete", -1), 1);
    EXPECT_EQ(StoredSettings::GetInt("step", -1), 8);
    EXPECT_EQ(StoredSettings::GetInt("room_tut", -1), 1);
    EXPECT_EQ(StoredSettings::GetInt("key_tut", -1), 1);
    EXPECT_EQ(StoredSettings::GetInt("is_complete_booster_step", -1), 1);
}

TEST_F(TutorialsTest, ProgressSurvivesASaveAndTheNextLoad) {
    BuildScene();
    StartUp();
    ChapterTutorial::Instance().CompleteRoomTut();
    BoosterTutorial& booster = BoosterTutorial::Instance();
    // Goes straight to the last booster step, so that a single EndStep completes the tutorial.
    booster.step = 2;
    booster.EndStep();
    ASSERT_TRUE(booster.IsComplete());
    SaveOnPause();
    EXPECT_EQ(StoredSettings::GetInt("room_tut", -1), 1);
    EXPECT_EQ(StoredSettings::GetInt("key_tut", -1), 0);
    EXPECT_EQ(StoredSettings::GetInt("is_complete_booster_step", -1), 1);
    // The movement tutorial stands at step 1 here. That is saved as 0, which is why it starts over
    // in the second run.
    EXPECT_EQ(StoredSettings::GetInt("step", -1), 0);
    EXPECT_EQ(StoredSettings::GetInt("is_complete", -1), 0);

    // A new run of the scene with the same store.
    engine::Engine::Instance().Reset();
    BuildScene();
    StartUp();
    EXPECT_TRUE(ChapterTutorial::Instance().isCompleteStepNextRoom);
    EXPECT_FALSE(ChapterTutorial::Instance().isCompleteStepKey);
    EXPECT_TRUE(BoosterTutorial::Instance().IsComplete());
    EXPECT_FALSE(MoveTutorial::Instance().IsComplete());
    EXPECT_TRUE(MoveTutorial::Instance().tutMask->IsShowing()) << "the movement tutorial starts over";
}

TEST_F(TutorialsTest, GameManagerSavesNoTutorialTheSceneDoesNotHold) {
    StoredSettings::SetInt("is_complete", 1);
    StoredSettings::SetInt("step", 8);
    // This scene holds a GameManager and no tutorials. A save that wrote default values for an
    // absent tutorial would wipe the progress stored above.
    engine::Template bare{"Bare", [](engine::SceneObject& root) {
                              auto& manager = root.AddComponent<GameManager>();
                              manager.SetEnabled(false);
                          }};
    engine::Instantiate(bare);
    Frames(1);
    SaveOnPause();
    EXPECT_FALSE(MoveTutorial::HasInstance());
    EXPECT_EQ(StoredSettings::GetInt("is_complete", -1), 1);
    EXPECT_EQ(StoredSettings::GetInt("step", -1), 8);
}

TEST_F(TutorialsTest, NextRoomStepShowsCaptionThenHighlightsTheSecondNode) {
    BuildScene();
    StartUp();
    ChapterTutorial& chapter = ChapterTutorial::Instance();
    chapter.StartStepNextRoom();
    EXPECT_FALSE(chapter.tutDes->IsShowing());
    // At 0.3 s the caption stands alone on its background. At 1.8 s the mask has come up, the
    // background is off and the caption stays.
    RealSeconds(0.3f);
    ASSERT_TRUE(chapter.tutDes->IsShowing());
    EXPECT_TRUE(chapter.tutDes->bg->activeSelf());
    EXPECT_FALSE(chapter.tutMask->IsShowing());
    RealSeconds(1.5f);
    EXPECT_FALSE(chapter.tutDes->bg->activeSelf());
    ASSERT_TRUE(chapter.tutMask->IsShowing());
    engine::RectTransform* node = UIMainManager::Instance().chapterPanel->GetStep2Transform();
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(CentreOf(*chapter.tutMask->rt).x, CentreOf(*node).x, 0.5f);
    // This hole is exactly as wide as the node, without the 30 extra that the Play button's hole
    // has.
    EXPECT_NEAR(chapter.tutMask->rt->width(), node->width(), 1e-3f);

    ChapterTutorialLink::CompleteRoomTut();
    EXPECT_TRUE(chapter.isCompleteStepNextRoom);
    EXPECT_FALSE(chapter.tutMask->IsShowing());
    EXPECT_FALSE(chapter.tutDes->IsShowing());
}

// The hole is placed at a screen point; a phone turned on its side (or a
// window resized) while the hint shows lays the screens out anew (the move
// controls keep to the bottom corner of a taller or narrower column), and
// the hole goes with what it points at instead of staying over whatever
// lies there now.
TEST_F(TutorialsTest, TheHighlightFollowsItsControlWhenTheScreenChangesSize) {
    // The destructor puts the screen size back on every way out of the test, an early return from
    // a failed ASSERT included.
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::Reset(); }
    } screenBack;
    engine::Screen::SetSize(1170, 2532);
    BuildScene();
    StartUp();
    MoveTutorialLink::EndStep(); // Play
    RealSeconds(0.8f);
    ASSERT_EQ(Move().step, 3);
    ASSERT_TRUE(MoveMask().IsShowing());
    // Taken once, because a resize lays out the same objects again. The reference stays good for
    // every size in the loop.
    const engine::RectTransform& target = *Hud().GetMoveLayout();
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{540, 960}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        // Forces the layout first, so the control already has its new rect when the two ticks give
        // the mask its chance to follow.
        engine::Canvas::ForceUpdateCanvases();
        Frames(2);
        const engine::Rect hole = MoveMask().rt->ScreenRect();
        const engine::Rect control = target.ScreenRect();
        EXPECT_NEAR(hole.center().x, control.center().x, 0.5f);
        EXPECT_NEAR(hole.center().y, control.center().y, 0.5f);
        // Size is compared as well as position, because a control may change its extent on screen
        // together with the layout.
        EXPECT_NEAR(hole.width, control.width, 0.5f);
        EXPECT_NEAR(hole.height, control.height, 0.5f);
    }
}

TEST_F(TutorialsTest, NodeTappedBeforeTheHighlightKeepsItAway) {
    BuildScene();
    StartUp();
    ChapterTutorial& chapter = ChapterTutorial::Instance();
    chapter.StartStepNextRoom();
    // Half a second falls between the caption, which is up by 0.3 s, and the highlight, which
    // comes later. The 2 s after the tap then run past the time the highlight was due.
    RealSeconds(0.5f);
    ChapterTutorialLink::CompleteRoomTut();
    RealSeconds(2.0f);
    EXPECT_FALSE(chapter.tutMask->IsShowing()) << "a late highlight would block the map for good";
    EXPECT_FALSE(chapter.tutDes->IsShowing());
}

TEST_F(TutorialsTest, KeyStepHighlightsTheBagAndItsButtonCompletesIt) {
    BuildScene();
    StartUp();
    ChapterTutorial& chapter = ChapterTutorial::Instance();
    // The button is off before the key step and on while it shows. The tap near the screen's
    // corner further down completes the step through this button, without touching the bag's
    // centre.
    ASSERT_FALSE(chapter.button->interactable());
    ChapterTutorialLink::StartStepKey();
    engine::RectTransform* bag = UIMainManager::Instance().chapterPanel->GetKeyBag();
    ASSERT_NE(bag, nullptr);
    // There is no wait before this check: the key step shows its mask within the call itself,
    // while the room step takes its time.
    ASSERT_TRUE(chapter.tutMask->IsShowing());
    EXPECT_NEAR(CentreOf(*chapter.tutMask->rt).y, CentreOf(*bag).y, 0.5f);
    EXPECT_TRUE(chapter.button->interactable());
    Frames(1);
    Press({20.0f, 20.0f});
    Release();
    EXPECT_TRUE(chapter.isCompleteStepKey);
    EXPECT_FALSE(chapter.tutMask->IsShowing());
}

TEST_F(TutorialsTest, RoomStepWaitsWhileTheKeyStepIsShowing) {
    BuildScene();
    StartUp();
    ChapterTutorial& chapter = ChapterTutorial::Instance();
    // Set by hand to act as a key step in progress. The room step has to hold back for the whole 2
    // s, although it would otherwise show its caption and highlight by 1.8 s.
    chapter.isStepKeyShowing = true;
    chapter.StartStepNextRoom();
    RealSeconds(2.0f);
    EXPECT_FALSE(chapter.tutDes->IsShowing());
    EXPECT_FALSE(chapter.tutMask->IsShowing());
}

TEST_F(TutorialsTest, BoosterStepsWalkThroughThePanelAndStopAtComplete) {
    BuildScene();
    StartUp();
    BoosterTutorial& booster = BoosterTutorial::Instance();
    engine::Time::timeScale = 0.0f; // as the booster panel leaves it
    // With the time scale at 0 the booster's short delays have to run on real time, or the caption
    // would still be missing after the 0.15 s below.
    booster.BeginTut();
    EXPECT_EQ(booster.step, 0);
    RealSeconds(0.15f);
    ASSERT_TRUE(booster.tutDes->IsShowing());
    EXPECT_TRUE(booster.button->interactable());
    booster.EndStep();
    EXPECT_EQ(booster.step, 1);
    // The button goes off in the same call that ends the step, so a second tap straight after the
    // first finds nothing to press.
    EXPECT_FALSE(booster.button->interactable());
    RealSeconds(0.15f);
    booster.EndStep();
    EXPECT_EQ(booster.step, 2);
    RealSeconds(0.15f);
    EXPECT_FALSE(booster.IsComplete());
    booster.EndStep();
    EXPECT_TRUE(booster.IsComplete());
    EXPECT_FALSE(booster.tutMask->IsShowing());
    EXPECT_FALSE(booster.tutDes->IsShowing());
    booster.EndStep();
    booster.BeginTut();
    RealSeconds(0.15f);
    EXPECT_FALSE(booster.tutDes->IsShowing());
    EXPECT_EQ(booster.step, 0) << "restarted, but shows nothing once complete";
}

// The caption moves on with the highlight when the table words each step;
// a table with the first step's words alone keeps those up throughout.
TEST_F(TutorialsTest, BoosterCaptionFollowsTheHighlightWhenEachStepHasWords) {
    BuildScene();
    StartUp();
    BoosterTutorial& booster = BoosterTutorial::Instance();
    engine::Time::timeScale = 0.0f;
    // The table is replaced after the scene was built, which works because a step looks its words
    // up when it shows.
    GameManager::Instance().tutorialDescriptionData->boosterTutDes = {"shield", "use", "continue"};
    booster.BeginTut();
    RealSeconds(0.15f);
    // key() gives the entry the caption was set to, whatever part of its text has been typed so
    // far.
    EXPECT_EQ(booster.tutDes->key(), "shield");
    booster.EndStep();
    RealSeconds(0.15f);
    EXPECT_EQ(booster.tutDes->key(), "use");
    booster.EndStep();
    RealSeconds(0.15f);
    EXPECT_EQ(booster.tutDes->key(), "continue");
    EXPECT_TRUE(booster.tutDes->IsShowing());
    EXPECT_TRUE(booster.tutMask->IsShowing());

    booster.EndStep();
    ASSERT_TRUE(booster.IsComplete());
    // Cleared by hand, because BeginTut shows nothing once the tutorial is complete and the second
    // table is tried in the same scene.
    booster.isComplete = false;
    GameManager::Instance().tutorialDescriptionData->boosterTutDes = {"shield"};
    booster.BeginTut();
    RealSeconds(0.15f);
    booster.EndStep();
    RealSeconds(0.15f);
    booster.EndStep();
    RealSeconds(0.15f);
    EXPECT_EQ(booster.step, 2);
    // Index 2 is past the end of the one-entry table, so the words given at step 0 stay up.
    EXPECT_EQ(booster.tutDes->key(), "shield");
    EXPECT_TRUE(booster.tutDes->IsShowing());
    EXPECT_FALSE(log->Contains("boosterTutDes")) << "a shorter table is no fault";
}

TEST_F(TutorialsTest, CaptionTypesEightyCharactersPerSecondOnRealTime) {
    BuildScene();
    Frames(1);
    TutorialText& caption = *Move().tutDes;
    // Freezing the game also holds back the start routine, which waits in game time. Otherwise the
    // first step would set its own caption about half a second into this test.
    engine::Time::timeScale = 0.0f;
    const std::string text(80, 'x');
    caption.SetInfo(text, false);
    EXPECT_EQ(caption.tx_des->text(), "");
    RealSeconds(0.5f);
    const std::size_t half = caption.tx_des->text().size();
    // Half a second is worth 40 characters. The range of 36 to 42 allows for a few ticks either
    // way, at about 1.3 characters each.
    EXPECT_GE(half, 36u);
    EXPECT_LE(half, 42u);
    // Makes 1.05 s in all, just over the full second that 80 characters take.
    RealSeconds(0.55f);
    EXPECT_EQ(caption.tx_des->text(), text);
    EXPECT_FALSE(caption.IsTyping());
}

// The caption keyed "tutorial.move.jump" says "Tap here to jump…" to a
// phone player; a key pressed while it types turns it into the keyboard's
// wording from the same place on, and it ends in that wording.
TEST_F(TutorialsTest, ACaptionChangesItsWordingWhenThePlayerChangesDevice) {
    // A caption on its own without the scene, so no tutorial step can set its text in between.
    engine::SceneObject* holder = engine::SceneObject::CreateWith<engine::RectTransform>("Caption");
    TutorialText& caption = holder->AddComponent<TutorialText>();
    caption.tx_des = &holder->AddComponent<engine::Text>();
    Frames(1);
    const std::string touch = Zelmar::UI::Texts::Get("tutorial.move.jump", engine::InputDeviceKind::Touch);
    const std::string keys = Zelmar::UI::Texts::Get("tutorial.move.jump", engine::InputDeviceKind::Keyboard);
    // A reverse search from position 0 can match just at the very start, so a result of 0 means
    // that the text begins with these words.
    ASSERT_EQ(touch.rfind("Tap here", 0), 0u);
    ASSERT_EQ(keys.rfind("Press Space", 0), 0u);
    caption.SetInfo("tutorial.move.jump", false);
    // Types about eight characters, which is more than the three asked for and still short of the
    // whole sentence.
    RealSeconds(0.1f);
    const std::size_t typed = caption.tx_des->text().size();
    ASSERT_GT(typed, 3u);
    ASSERT_LT(typed, touch.size());
    EXPECT_EQ(caption.tx_des->text(), touch.substr(0, typed));

    engine::InputDevices::Press("<Keyboard>/space");
    Frames(1);
    // The tick may have typed another character or two, so the keyboard text is cut to the present
    // length and not to the length before the key press.
    const std::string now = caption.tx_des->text();
    EXPECT_EQ(now, keys.substr(0, now.size())) << "the keyboard's words, typed as far as before";
    EXPECT_GE(now.size(), typed);
    RealSeconds(1.0f);
    EXPECT_EQ(caption.tx_des->text(), keys);

    // Typed out, it still follows the device.
    engine::InputDevices::Press("<Gamepad>/buttonSouth");
    Frames(1);
    EXPECT_EQ(caption.tx_des->text(), Zelmar::UI::Texts::Get("tutorial.move.jump", engine::InputDeviceKind::Gamepad));
}

// The keyboard's hints name the keys as bound: a key rebound while a hint
// shows (from the pause menu's settings) shows in it at once, and in the
// texts read later; the controller's wording names its own buttons.
TEST_F(TutorialsTest, TheHintsNameTheKeysAsTheyAreBound) {
    GameSettings& settings = GameSettings::Instance();
    engine::SceneObject* holder = engine::SceneObject::CreateWith<engine::RectTransform>("Caption");
    TutorialText& caption = holder->AddComponent<TutorialText>();
    caption.tx_des = &holder->AddComponent<engine::Text>();
    // Makes the keyboard the device in use, so the caption takes its keyboard wording. Enter is
    // neither one of the keys bound below nor one named in the hints.
    engine::InputDevices::Press("<Keyboard>/enter");
    Frames(1);
    caption.SetInfo("tutorial.move.jump", false);
    // The sentence has 45 characters and needs about 0.56 s, so it is fully typed by now.
    RealSeconds(1.5f);
    ASSERT_EQ(caption.tx_des->text(), "Press Space to jump up to the platform above.");

    struct Case {
        GameSettings::KeyAction action;
        const char* key;
        const char* hint;
        const char* keyboard;
    };
    // The rows build on each other, since no binding is reset between them: the last one still
    // reads J for left because the row before it bound that key. Their order therefore matters.
    const Case cases[] = {
        {GameSettings::KeyAction::Jump, "<Keyboard>/w", "tutorial.move.jump", "Press W to jump up to the platform above."},
        {GameSettings::KeyAction::Left, "<Keyboard>/j", "tutorial.move.run", "Hold J or D to run left and right."},
        {GameSettings::KeyAction::Right, "<Keyboard>/rightShift", "tutorial.move.run",
         "Hold J or Right shift to run left and right."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(settings.Rebind(c.action, c.key), GameSettings::RebindResult::Done);
        EXPECT_EQ(Zelmar::UI::Texts::Get(c.hint, engine::InputDeviceKind::Keyboard), c.keyboard);
        // A brace left in the text would be a key placeholder that was not filled in.
        EXPECT_EQ(Zelmar::UI::Texts::Get(c.hint, engine::InputDeviceKind::Gamepad).find("{"), std::string::npos);
    }
    Frames(1);
    EXPECT_EQ(caption.tx_des->text(), "Press W to jump up to the platform above.") << "the hint on screen follows";
    EXPECT_EQ(Zelmar::UI::Texts::Get("tutorial.move.jump", engine::InputDeviceKind::Gamepad),
              "Press A to jump up to the platform above.");
    // Puts the bindings back for later tests and is itself checked: the shown hint changes within
    // the call, without a tick.
    settings.ResetToDefaults();
    EXPECT_EQ(caption.tx_des->text(), "Press Space to jump up to the platform above.");
    engine::InputDevices::Release("<Keyboard>/enter");
}

TEST_F(TutorialsTest, CaptionWithTheFlagEndsTheMovementStepWhenTyped) {
    BuildScene();
    StartUp();
    ASSERT_EQ(Move().step, 1);
    // With true, the caption ends the current movement step once its last character is typed. Two
    // characters take 0.025 s, so the step is still 1 right after the call and has moved on well
    // within 0.1 s. Step 2 then lasts half a second, so it is still the current one at the check.
    Move().tutDes->SetInfo("ab", true);
    EXPECT_EQ(Move().step, 1);
    RealSeconds(0.1f);
    EXPECT_EQ(Move().step, 2);
}

TEST_F(TutorialsTest, OtherLevelsFinishTheMovementTutorialThroughTheLink) {
    BuildScene();
    StartUp();
    // COMPLETE_STEP is 9, one more than the step 8 that the tutorial reaches by being played
    // through.
    MoveTutorialLink::SetStep(MoveTutorialLink::COMPLETE_STEP);
    EXPECT_EQ(Move().step, 9);
    EXPECT_EQ(MoveTutorialLink::Step(), 9);
    // The end must not count 9 up to 10, and the 0.6 s gives any delayed step the time to change
    // it.
    MoveTutorialLink::EndStep();
    RealSeconds(0.6f);
    EXPECT_EQ(Move().step, 9) << "steps past the table are ignored";
}

} // namespace
