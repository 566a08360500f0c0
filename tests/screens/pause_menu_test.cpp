// The pause menu and the settings panel in the whole game scene, headless:
// what pausing stops and resumes, when it is refused, the way out of a
// level, and the settings the panel changes.
#include "content/procedural_pose.hpp"
#include "content/scenes.hpp"

#include "screens/coin_fly.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/lose_panel.hpp"
#include "screens/main_panel.hpp"
#include "screens/pause_menu.hpp"
#include "screens/revive_panel.hpp"
#include "screens/settings_panel.hpp"
#include "screens/skin_panel.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/camera_shake.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/game_settings.hpp"
#include "gameplay/input_reader.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/player_action.hpp"
#include "gameplay/player_controller.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/projectile.hpp"
#include "gameplay/trap.hpp"

#include "services/ads/ad_manager.hpp"

#include "ui/ui_element.hpp"

#include "core/count_down_process.hpp"
#include "engine/application.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/render/screen.hpp"
#include "engine/input/input_action.hpp"
#include "engine/input/input_capture.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/on_screen_button.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"
#include "engine/wall_clock.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The fixed step handed to each tick, so 60 ticks are one second of real time however fast the
// test itself runs. Game time follows it only while the game is not paused and the time scale is
// 1.
constexpr float FRAME = 1.0f / 60.0f;

// What the level's clocks and hazards look like at one moment.
struct LevelState {
    double gameTime = 0.0;
    int countdown = 0;
    int traps = 0;
    int diamonds = 0;
    std::vector<engine::Vector3> hazards;

    // Compares member by member and exactly, the clock and the positions included, with no
    // tolerance. That suits a paused level, where even the smallest step of one hazard should make
    // two snapshots differ.
    bool operator==(const LevelState&) const = default;
};

// Runs the real gameplay scene in an engine that is reset for each test, with a simulated wall
// clock, fake advertisements and a save in a temporary directory. Tests that loop over cases call
// SetUp again to get a fresh game, but the directory stays the same, so settings saved by one case
// can reach the next.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        engine::WallClock::UseSimulated(true);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        Zelmar::Ads::AdManager::SetFakeAdsOverride(true);
        // The store has to be opened on the test's own directory before the keys below are
        // written, and both have to happen before GameSettings and the scene are loaded, or the
        // game would start from other progress and settings.
        engine::StoredSettings::Open(dir.path());
        // Past every tutorial, on the second level of the first chapter
        // (no booster offer, no interstitial on the way out).
        for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
                 {"is_complete", 1}, {"step", 8}, {"room_tut", 1}, {"key_tut", 1},
                 {"is_complete_booster_step", 1}, {"chapter", 1}, {"level", 1}}) {
            engine::StoredSettings::SetInt(key, value);
        }
        GameSettings::Instance().Load();
        LoadGame();
    }
    // Puts back state that outlives a test object. GameSettings is loaded again only after the
    // store is reset; the other way round it would take up this test's volumes and key bindings
    // and carry them into the next test.
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::StoredSettings::Reset();
        GameSettings::Instance().Load();
        Zelmar::Ads::AdManager::SetFakeAdsOverride(std::nullopt);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // Also used by itself to stand for a new run of the program, after the caller has reset the
    // engine and reopened the save. A failed ASSERT leaves only this helper, so the calling test
    // goes on with the failure recorded. The two seconds let the scene start up before the menu is
    // looked for.
    void LoadGame() {
        Scenes::Register();
        ASSERT_NE(engine::SceneManager::LoadScene(Scenes::GAMEPLAY_SCENE_INDEX), nullptr);
        Seconds(2.0f);
        ASSERT_TRUE(PauseMenu::HasInstance());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(FRAME);
        }
    }
    // The cast drops a part of a frame: 0.5 s gives 30 ticks, and 0.51 s would give 30 as well.
    // The ticks run on under the pause menu, where they pass real time but no game time.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }
    // Press and release each get a frame of their own, so the game sees the key down and then up,
    // and two taps in a row count as two presses. A tap therefore costs two frames, about 0.033 s.
    void Tap(const char* path) {
        engine::InputDevices::Press(path);
        Frames(1);
        engine::InputDevices::Release(path);
        Frames(1);
    }

    // Starts the profile's level as the map's Play button does.
    void StartLevel() {
        // Without a chapter panel nothing is clicked, and the check on LevelInPlay below reports
        // it. The level has been running for up to a second when this returns, so tests read the
        // countdown themselves instead of assuming the full time.
        if (ChapterPanel* map = UI().chapterPanel.Get()) {
            map->OnClickPlay();
        }
        Seconds(1.0f);
        ASSERT_TRUE(Controller().LevelInPlay());
    }

    // Gathers what a pause has to hold still: the game clock, the countdown, the spawner's
    // counters and the hazard positions. Traps are listed before projectiles in one vector, so two
    // snapshots compare equal only when both kinds are found in the same order and at the same
    // places.
    LevelState Snapshot() {
        LevelState s;
        s.gameTime = engine::Time::time;
        s.countdown = Controller().countDownProcess->Current();
        s.traps = MapController::Instance().numOfTraps;
        s.diamonds = MapController::Instance().numOfDiamond;
        std::vector<Trap*> traps;
        engine::FindObjectsOfType(traps);
        for (Trap* t : traps) {
            s.hazards.push_back(t->transform().position());
        }
        std::vector<Projectile*> shots;
        engine::FindObjectsOfType(shots);
        for (Projectile* p : shots) {
            s.hazards.push_back(p->transform().position());
        }
        return s;
    }

    static UIMainManager& UI() { return UIMainManager::Instance(); }
    static PauseMenu& Menu() { return PauseMenu::Instance(); }
    static GameController& Controller() { return GameController::Instance(); }
    static SettingsPanel& Settings() { return *Menu().settingsPanel; }
    // Asks for activeInHierarchy, so an object under a hidden parent counts as hidden even if it
    // is active itself. An unbound reference counts as hidden too, without being dereferenced.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

    // Belongs to the test object and not to the engine, so the save outlasts an engine reset and
    // can be opened again within the same test.
    testsupport::TempDir dir;
};

TEST_F(PauseMenuTest, EscStopsTheCountdownAndTheHazardsUntilEscAgain) {
    StartLevel();
    Seconds(8.0f); // a trap has come, diamonds lie about
    EXPECT_TRUE(Shown(Menu().pauseButton)) << "the HUD's pause button while the level plays";

    Tap("<Keyboard>/escape");
    ASSERT_EQ(Menu().mode(), PauseMenu::Mode::Level);
    EXPECT_TRUE(engine::Time::paused);
    EXPECT_FALSE(Shown(Menu().pauseButton));
    EXPECT_LT(engine::AudioSystem::Instance().musicDim(), 1.0f) << "the music goes quiet under the menu";
    EXPECT_EQ(Menu().resumeLabel->text(), "Resume");
    EXPECT_EQ(Menu().title->text(), "Paused");
    for (const auto* b : {&Menu().resumeBt, &Menu().settingsBt, &Menu().restartBt, &Menu().mapBt, &Menu().quitBt}) {
        EXPECT_TRUE(Shown(*b)) << (*b)->name;
    }
    // Taken once the menu is up, so the frames spent on the key press are not held against the
    // pause. The 600 ticks that follow run with the time scale back at 1, which leaves the paused
    // flag alone to stop the level.
    const LevelState paused = Snapshot();
    // A broken-heart flash ends on real time by setting the time scale back
    // to 1; the menu still holds the game.
    engine::Time::timeScale = 1.0f;
    Seconds(10.0f);
    EXPECT_EQ(Snapshot(), paused) << "nothing of the level moves while paused";

    Tap("<Keyboard>/escape");
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_FALSE(engine::Time::paused);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Instance().musicDim(), 1.0f);
    Seconds(10.0f);
    const LevelState resumed = Snapshot();
    // Ten seconds have passed, but the bounds ask for nine. The spare second covers the frame on
    // which play resumes and a countdown that moves in whole seconds.
    EXPECT_GT(resumed.gameTime, paused.gameTime + 9.0);
    EXPECT_LE(resumed.countdown, paused.countdown - 9);
    // One change is enough here. A counter can stand at its old value by chance after things have
    // come and gone, so the test does not insist on a particular one.
    EXPECT_TRUE(resumed.hazards != paused.hazards || resumed.traps != paused.traps ||
                resumed.diamonds != paused.diamonds)
        << "the hazards and the spawner go on";
}

// The whole way through the menu and the settings without a pointer, for
// each device: the menu opens, the focus reaches Settings, a volume steps,
// the way back leaves the settings and then the menu, and the countdown
// stands still all along.
TEST_F(PauseMenuTest, KeysAloneOpenTheMenuChangeAVolumeAndResume) {
    // One device's way through the menu, given as control paths. The key that resumes is kept
    // apart from the one that goes back, because it may be the same key, the confirm key on the
    // Resume button, or the controller's Start.
    struct Case {
        const char* name;
        const char* open;
        const char* down;
        const char* press;
        const char* back;
        // Leaves the menu from its first button (Resume).
        const char* resume;
    };
    const Case cases[] = {
        {"keyboard, Esc resumes", "<Keyboard>/escape", "<Keyboard>/downArrow", "<Keyboard>/enter", "<Keyboard>/escape",
         "<Keyboard>/escape"},
        {"keyboard, Enter on Resume", "<Keyboard>/escape", "<Keyboard>/downArrow", "<Keyboard>/enter",
         "<Keyboard>/escape", "<Keyboard>/enter"},
        {"controller, east resumes", "<Gamepad>/start", "<Gamepad>/dpad/down", "<Gamepad>/buttonSouth",
         "<Gamepad>/buttonEast", "<Gamepad>/buttonEast"},
        {"controller, Start resumes", "<Gamepad>/start", "<Gamepad>/dpad/down", "<Gamepad>/buttonSouth",
         "<Gamepad>/buttonEast", "<Gamepad>/start"},
    };
    // Returns a placeholder when nothing has the focus, so a lost focus shows up as a failed
    // comparison of names and not as a null dereference.
    const auto focusedName = [] {
        const engine::Button* b = engine::FocusNavigator::Instance().focused();
        return b != nullptr ? b->gameObject().name : std::string("(none)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each device starts from a freshly loaded game. The framework has already called SetUp
        // once before the body, so the first case loads the game twice, which does no harm because
        // SetUp begins with a reset.
        SetUp();
        StartLevel();
        Tap(c.open);
        ASSERT_EQ(Menu().mode(), PauseMenu::Mode::Level);
        ASSERT_TRUE(engine::Time::paused);
        Seconds(0.5f); // the menu settles in
        // Read while paused, so it serves twice: the value must be unchanged after the visit to
        // the settings, and lower three seconds after resuming.
        const int countdown = Controller().countDownProcess->Current();
        engine::FocusNavigator::Instance().Refresh();
        EXPECT_EQ(focusedName(), Menu().resumeBt->name) << "the focus starts on Resume";

        // The first step shows the ring where it is; at most a few more reach Settings.
        for (int i = 0; i < 6 && focusedName() != Menu().settingsBt->name; ++i) {
            // Stops as soon as Settings has the focus, and after six taps at the latest. Without
            // the limit a focus that never gets there would loop for ever; with it the check below
            // fails instead.
            Tap(c.down);
        }
        ASSERT_EQ(focusedName(), Menu().settingsBt->name);
        EXPECT_TRUE(engine::FocusNavigator::Instance().visible());
        Tap(c.press);
        Seconds(0.5f);
        ASSERT_TRUE(Settings().IsVisible());
        EXPECT_EQ(focusedName(), "MusicLower") << "the settings start on their first row";
        // The earlier cases' volumes are in the save.
        GameSettings::Instance().SetMusicVolume(GameSettings::MAX_VOLUME);
        Tap(c.press);
        EXPECT_EQ(GameSettings::Instance().musicVolume(), GameSettings::MAX_VOLUME - GameSettings::VOLUME_STEP);
        // The volume was set to its maximum just before, so one press takes it one step down, from
        // 100% to 90%, whatever an earlier case had left.
        EXPECT_EQ(Settings().musicValue->text(), "90%");

        Tap(c.back);
        Seconds(0.5f);
        EXPECT_FALSE(Settings().IsVisible());
        EXPECT_TRUE(Menu().IsOpen()) << "the way back leaves the settings only";
        EXPECT_EQ(focusedName(), Menu().resumeBt->name);
        EXPECT_EQ(Controller().countDownProcess->Current(), countdown) << "the countdown waits under the menu";

        Tap(c.resume);
        EXPECT_FALSE(Menu().IsOpen());
        EXPECT_FALSE(engine::Time::paused);
        // In two of the cases one key both opens and closes the menu. If its press were handled a
        // second time, the menu would be open again within these frames.
        Frames(3);
        EXPECT_FALSE(Menu().IsOpen()) << "the key that resumed does not pause again";
        Seconds(3.0f);
        EXPECT_LT(Controller().countDownProcess->Current(), countdown);
    }
}

TEST_F(PauseMenuTest, TheControllersStartButtonAndTheHudButtonPauseToo) {
    StartLevel();
    Tap("<Gamepad>/start");
    EXPECT_EQ(Menu().mode(), PauseMenu::Mode::Level);
    // The click is invoked directly, so this covers what the button is wired to and not the
    // pointer's way to it.
    Menu().resumeBt->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Menu().IsOpen());
    // The HUD button is looked for one frame after resuming, which gives it time to come back once
    // the menu has closed.
    Frames(1);
    ASSERT_TRUE(Shown(Menu().pauseButton));
    Menu().pauseButton->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Menu().mode(), PauseMenu::Mode::Level);
}

TEST_F(PauseMenuTest, AfterLosingTheFocusThePlayerComesBackToThePauseMenu) {
    StartLevel();
    // Taken before the focus goes. The same value is expected after three seconds without focus
    // and five with it, so getting the focus back must not start the level by itself; that takes
    // Resume.
    const int before = Controller().countDownProcess->Current();
    engine::Application::SetFocus(false);
    Seconds(3.0f);
    engine::Application::SetFocus(true);
    Seconds(5.0f);
    EXPECT_EQ(Menu().mode(), PauseMenu::Mode::Level) << "the menu waits instead of the level running on";
    EXPECT_EQ(Controller().countDownProcess->Current(), before);
    Menu().Resume();
    Seconds(3.0f);
    EXPECT_LT(Controller().countDownProcess->Current(), before);
}

TEST_F(PauseMenuTest, PausingIsRefusedWhileAnotherPanelTheReviveOfferOrAnAdvertisementIsUp) {
    struct NoInput final : engine::InputCapture {
        void OnCapturedPointer(const engine::PointerEvent&) override {}
    };
    // Static, so the captureless lambda in the table can name it, and so the address given to the
    // input system stays valid for as long as the capture lasts.
    static NoInput advert;
    struct Case {
        const char* name;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"lose panel", [] { UI().losePanel->Show(); }},
        {"win panel", [] { UI().winPanel->Show(); }},
        {"revive offer", [] { GameManager::Instance().Revive(0); }},
        {"revive panel", [] { UI().revivePanel->Show(); }},
        {"advertisement", [] { engine::InputSystem::Instance().BeginCapture(&advert); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartLevel();
        // Raised only after StartLevel has confirmed that the level is in play. The refusal below
        // is then due to the thing raised and not to a level that could not be paused anyway.
        c.raise();
        Seconds(0.5f);
        EXPECT_FALSE(Menu().CanPauseLevel());
        EXPECT_FALSE(Shown(Menu().pauseButton));
        // Pausing is tried three ways: by a direct call, by losing and regaining the focus, and by
        // Esc. Each must leave the menu closed, since the automatic pause could otherwise open it
        // over a panel that the button respects.
        EXPECT_FALSE(Menu().OpenInLevel());
        engine::Application::SetFocus(false);
        Frames(2);
        engine::Application::SetFocus(true);
        Frames(2);
        EXPECT_FALSE(Menu().IsOpen());
        // Last: Esc may be the panel's own way back (turning the offer
        // down), which closes it; it is still not a pause.
        Tap("<Keyboard>/escape");
        EXPECT_FALSE(Menu().IsOpen());
        EXPECT_FALSE(engine::Time::paused);
        // Runs for every case, though only the last one began a capture. Ending it here keeps the
        // captured input from lasting into a later game.
        engine::InputSystem::Instance().EndCapture(&advert);
    }
}

TEST_F(PauseMenuTest, EscOnTheMapOpensASmallMenuWithSettingsAndQuit) {
    ASSERT_TRUE(UI().chapterPanel->IsVisible());
    Tap("<Keyboard>/escape");
    ASSERT_EQ(Menu().mode(), PauseMenu::Mode::Map);
    // The map has no countdown to hold, so the menu opens over it without stopping time. The
    // Restart and Map buttons make no sense there and stay hidden.
    EXPECT_FALSE(engine::Time::paused);
    EXPECT_TRUE(Shown(Menu().settingsBt));
    EXPECT_TRUE(Shown(Menu().quitBt));
    EXPECT_FALSE(Shown(Menu().restartBt));
    EXPECT_FALSE(Shown(Menu().mapBt));
    EXPECT_EQ(Menu().resumeLabel->text(), "Close");
    EXPECT_EQ(Menu().title->text(), "Menu");
    Menu().settingsBt->GetComponent<engine::Button>()->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_TRUE(Settings().IsVisible());
    Tap("<Keyboard>/escape");
    EXPECT_FALSE(Settings().IsVisible()) << "Esc backs out of the settings first";
    EXPECT_TRUE(Menu().IsOpen());
    Tap("<Keyboard>/escape");
    EXPECT_FALSE(Menu().IsOpen());

    // Opened by a direct call this time, as only the Quit button matters. Quitting leaves a
    // request to be read, so the test can check it and still end normally.
    Menu().OpenOnMap();
    Menu().quitBt->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(PauseMenuTest, OnTheMapTheMenuWaitsForTheOtherPanelsAndFocusLossChangesNothing) {
    // Esc is first tried with the shop open and then with it closed. The last check shows that the
    // earlier refusals came from the situation and that the map menu still opens.
    UI().skinPanel->Show();
    Seconds(0.5f);
    Tap("<Keyboard>/escape");
    EXPECT_FALSE(Menu().IsOpen()) << "not over the shop";
    UI().skinPanel->Hide();
    Seconds(0.5f);
    engine::Application::SetFocus(false);
    Frames(2);
    engine::Application::SetFocus(true);
    Frames(2);
    EXPECT_FALSE(Menu().IsOpen()) << "the map needs no pause";
    Tap("<Keyboard>/escape");
    EXPECT_EQ(Menu().mode(), PauseMenu::Mode::Map);
}

TEST_F(PauseMenuTest, TheOnScreenButtonsCanBeHiddenAndFollowTheKeys) {
    StartLevel();
    std::vector<engine::OnScreenButton*> buttons;
    engine::FindObjectsOfType(buttons);
    ASSERT_FALSE(buttons.empty());
    // Climbs from the button through its parents and returns the nearest CanvasGroup, or null when
    // it passes the root. The cast on the last return gives both returns one type, which the
    // compiler needs to deduce the lambda's result.
    const auto group = [](engine::OnScreenButton* b) {
        for (engine::Transform* t = &b->transform(); t != nullptr; t = t->parent()) {
            if (auto* g = t->gameObject().GetComponent<engine::CanvasGroup>()) {
                return g;
            }
        }
        return static_cast<engine::CanvasGroup*>(nullptr);
    };
    GameSettings::Instance().SetShowTouchControls(false);
    Frames(1);
    for (engine::OnScreenButton* b : buttons) {
        SCOPED_TRACE(b->gameObject().name);
        engine::CanvasGroup* g = group(b);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->alpha(), 0.0f);
        EXPECT_FALSE(g->blocksRaycasts()) << "a hidden button cannot be pressed";
    }
    // The key is changed while the controls are hidden. They have to show the new path when they
    // come back, so hiding them must not cut them off from later changes.
    ASSERT_EQ(GameSettings::Instance().Rebind(GameSettings::KeyAction::Left, "<Keyboard>/j"),
              GameSettings::RebindResult::Done);
    GameSettings::Instance().SetShowTouchControls(true);
    Frames(1);
    for (engine::OnScreenButton* b : buttons) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_EQ(group(b)->alpha(), 1.0f);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix: a name such as "LeftButton" passes, and "MoveLeft" does not.
        if (b->gameObject().name.rfind("Left", 0) == 0) {
            EXPECT_EQ(b->controlPath(), "<Keyboard>/j");
        }
    }
}

TEST_F(PauseMenuTest, BackToMapEndsTheLevelAsALossWithoutTheLosePanel) {
    StartLevel();
    Seconds(8.0f);
    const int coins = GameManager::Instance().playerProfile->coin;
    ASSERT_TRUE(Menu().OpenInLevel());
    Menu().mapBt->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_FALSE(engine::Time::paused);
    EXPECT_FALSE(Controller().LevelInPlay());
    // Longer than the three seconds after which a lost level opens its lose panel, so a panel that
    // was merely delayed would be caught below.
    Seconds(5.0f);
    EXPECT_TRUE(UI().chapterPanel->IsVisible());
    EXPECT_FALSE(UI().losePanel->IsVisible()) << "leaving is not losing on time or hearts";
    std::vector<Trap*> traps;
    engine::FindObjectsOfType(traps);
    EXPECT_TRUE(traps.empty()) << "the hazards went with the level";
    EXPECT_EQ(GameManager::Instance().playerProfile->coin, coins);
    EXPECT_EQ(GameManager::Instance().playerProfile->currentLevel, 1) << "the same level waits on the map";
    // The level is over, so it can no longer be paused, and the same key that opened the level's
    // menu now opens the map's.
    EXPECT_FALSE(Menu().CanPauseLevel());
    Tap("<Keyboard>/escape");
    EXPECT_EQ(Menu().mode(), PauseMenu::Mode::Map);
}

TEST_F(PauseMenuTest, RestartPlaysTheSameLevelAfreshWithTheFullTime) {
    StartLevel();
    Seconds(6.0f);
    const int limit = Controller().levelTime;
    // Makes sure that some time has been used up. Otherwise finding the full time after the
    // restart would prove nothing.
    ASSERT_LT(Controller().countDownProcess->Current(), limit);
    ASSERT_TRUE(Menu().OpenInLevel());
    Menu().restartBt->GetComponent<engine::Button>()->onClick.Invoke();
    // Two frames are enough for the restart to take hold and, at about 0.033 s, too short for the
    // new countdown to lose a second.
    Frames(2);
    EXPECT_TRUE(Controller().LevelInPlay());
    EXPECT_EQ(Controller().countDownProcess->Current(), limit);
    EXPECT_EQ(Controller().score, 0);
    // Had the restart been counted as a loss, its panel would be due after three seconds, so five
    // are waited before checking that it stayed away.
    Seconds(5.0f);
    EXPECT_FALSE(UI().losePanel->IsVisible());
    EXPECT_TRUE(Controller().LevelInPlay());
}

TEST_F(PauseMenuTest, NothingPressedUnderTheMenuActsWhenPlayResumes) {
    StartLevel();
    Seconds(1.0f); // standing on the floor
    const engine::Transform& body = Controller().player->transform();
    const float standing = body.position().y;
    ASSERT_TRUE(Menu().OpenInLevel());
    // Two kinds of input are left behind under the menu. Space is pressed and released before play
    // resumes and must have no effect, while D is still down at that moment and must count as
    // movement, although its press came during the pause.
    engine::InputDevices::Press("<Keyboard>/space");
    engine::InputDevices::Press("<Keyboard>/d");
    Frames(3);
    engine::InputDevices::Release("<Keyboard>/space");
    Frames(1);
    Menu().Resume();
    Seconds(0.5f);
    EXPECT_NEAR(body.position().y, standing, 0.05f) << "the jump pressed under the menu is gone";
    InputReader* reader = Controller().player->GetComponent<InputReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_GT(reader->Movement().x, 0.0f) << "a key still held moves on once play resumes";
    engine::InputDevices::Release("<Keyboard>/d");
    Frames(1);
}

TEST_F(PauseMenuTest, RebindingFromTheMenuRefusesADuplicateAndTheNewKeyPlaysAfterARestart) {
    StartLevel();
    ASSERT_TRUE(Menu().OpenInLevel());
    Menu().OpenSettings();
    Seconds(0.5f);
    ASSERT_TRUE(Settings().IsVisible());

    // Esc cancels a rebinding, and only that.
    Settings().BeginRebind(GameSettings::KeyAction::Left);
    Tap("<Keyboard>/escape");
    EXPECT_FALSE(Settings().IsRebinding());
    EXPECT_TRUE(Settings().IsVisible());
    EXPECT_EQ(GameSettings::Instance().Key(GameSettings::KeyAction::Left), "<Keyboard>/a");

    Settings().BeginRebind(GameSettings::KeyAction::Jump);
    EXPECT_EQ(Settings().jumpKeyValue->text(), "...");
    // D is taken by Right, so Jump keeps space and the panel goes on waiting. The next key can
    // therefore be pressed without calling BeginRebind again.
    Tap("<Keyboard>/d");
    EXPECT_TRUE(Settings().IsRebinding()) << "a refused key leaves the wait on";
    EXPECT_EQ(Settings().message(), "D is already used by Right");
    EXPECT_EQ(GameSettings::Instance().Key(GameSettings::KeyAction::Jump), "<Keyboard>/space");
    Tap("<Keyboard>/w");
    EXPECT_FALSE(Settings().IsRebinding());
    EXPECT_EQ(Settings().message(), "Jump is now W");
    EXPECT_EQ(Settings().jumpKeyValue->text(), "W");
    EXPECT_TRUE(Menu().IsOpen()) << "the keys pressed went to the rebinding only";

    // The HUD's jump button presses the new key.
    std::vector<engine::OnScreenButton*> buttons;
    engine::FindObjectsOfType(buttons, true);
    int jumpButtons = 0;
    for (engine::OnScreenButton* b : buttons) {
        jumpButtons += b->gameObject().name.rfind("Jump", 0) == 0 ? 1 : 0;
        if (b->gameObject().name.rfind("Jump", 0) == 0) {
            EXPECT_EQ(b->controlPath(), "<Keyboard>/w");
        }
    }
    // The path is checked only inside the loop, so this guards against passing when no button's
    // name starts with "Jump".
    EXPECT_GT(jumpButtons, 0);

    // A new run reads the key from the save.
    ASSERT_TRUE(engine::StoredSettings::Save());
    // Engine and store are both thrown away and the store is opened again on the same directory.
    // What comes back can then only be what Save has written, and not a value still held in
    // memory.
    engine::Engine::Instance().Reset();
    engine::StoredSettings::Reset();
    engine::StoredSettings::Open(dir.path());
    GameSettings::Instance().Load();
    LoadGame();
    EXPECT_EQ(GameSettings::Instance().Key(GameSettings::KeyAction::Jump), "<Keyboard>/w");
    StartLevel();
    Seconds(1.0f);
    InputReader* reader = Controller().player->GetComponent<InputReader>();
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->action(), nullptr);
    int jumps = 0;
    // Counts the action's start and does not watch the player move. A tap adds one for its press
    // and nothing for its release, and the result does not depend on whether the player could jump
    // at that moment.
    reader->action()->Move().Jump().started.Add([&jumps](const engine::InputAction::CallbackContext&) { ++jumps; });
    Tap("<Keyboard>/space");
    EXPECT_EQ(jumps, 0) << "space no longer jumps";
    Tap("<Keyboard>/w");
    EXPECT_EQ(jumps, 1);
}

// The key a rebinding waits for is the rebinding's alone, also when it is
// one the focus answers to (Enter, Space, Esc).
TEST_F(PauseMenuTest, TheKeyARebindingTakesNeverReachesTheFocus) {
    // A key the focus itself answers to, and whether a rebinding accepts it. Enter is taken as the
    // new key, while Esc cancels and leaves the old one.
    struct Case {
        const char* key;
        bool binds;
    };
    for (const Case& c : {Case{"<Keyboard>/enter", true}, Case{"<Keyboard>/escape", false}}) {
        SCOPED_TRACE(c.key);
        SetUp();
        StartLevel();
        ASSERT_TRUE(Menu().OpenInLevel());
        Tap("<Keyboard>/downArrow"); // the focus shows, on Resume
        Menu().OpenSettings();
        Seconds(0.5f);
        engine::FocusNavigator::Instance().Refresh();
        ASSERT_EQ(engine::FocusNavigator::Instance().focused()->gameObject().name, "MusicLower");
        // The focus rests on MusicLower, so if the key got through to the focused button, the
        // volume would drop by one step. That makes an unchanged volume the proof that it did not.
        const int music = GameSettings::Instance().musicVolume();
        Settings().BeginRebind(GameSettings::KeyAction::Jump);
        Tap(c.key);
        EXPECT_FALSE(Settings().IsRebinding());
        // Both sides are truth values. For Enter the key matches and binds is true; for Esc the
        // key does not match and binds is false, so the comparison holds in both cases.
        EXPECT_EQ(GameSettings::Instance().Key(GameSettings::KeyAction::Jump) == c.key, c.binds);
        EXPECT_EQ(GameSettings::Instance().musicVolume(), music) << "the focused button was not pressed";
        EXPECT_TRUE(Settings().IsVisible()) << "nor was the way back taken";
        EXPECT_TRUE(Menu().IsOpen());
        // The next case opens the same directory again, and a Jump still bound to Enter would be
        // there from the start.
        GameSettings::Instance().ResetToDefaults();
    }
}

TEST_F(PauseMenuTest, TheSettingsButtonsStoreAndApplyTheVolumesAndMute) {
    ASSERT_TRUE(Menu().OpenOnMap());
    Menu().OpenSettings();
    Seconds(0.5f);
    // Finds a button by the name of its scene object and invokes its click, with no pointer or
    // focus involved. An unknown name is recorded as a failure, but the test carries on, so the
    // checks after it may fail as a result.
    const auto press = [](const char* name) {
        std::vector<engine::Button*> buttons;
        engine::FindObjectsOfType(buttons);
        for (engine::Button* b : buttons) {
            if (b->gameObject().name == name) {
                b->onClick.Invoke();
                return;
            }
        }
        ADD_FAILURE() << "no button " << name;
    };
    press("MusicLower");
    press("MusicLower");
    press("EffectsLower");
    // From 100%, two presses on the music make 80% and one on the effects makes 90%. The save
    // keeps whole percents, while the audio system gets the fraction, 0.8 and 0.9. The default of
    // -1 tells a key that was never stored from a real value.
    EXPECT_EQ(Settings().musicValue->text(), "80%");
    EXPECT_EQ(Settings().effectsValue->text(), "90%");
    EXPECT_EQ(engine::StoredSettings::GetInt(GameSettings::MUSIC_VOLUME_KEY, -1), 80);
    EXPECT_EQ(engine::StoredSettings::GetInt(GameSettings::EFFECTS_VOLUME_KEY, -1), 90);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Instance().musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Instance().effectsVolume(), 0.9f);
    press("MuteButton");
    EXPECT_EQ(Settings().muteValue->text(), "On");
    EXPECT_TRUE(engine::AudioSystem::Instance().muted());
    EXPECT_EQ(engine::StoredSettings::GetInt(GameSettings::MUTE_KEY, -1), 1);
    // Each toggle flips its setting, stores it and shows it.
    struct Toggle {
        const char* button;
        std::string_view key;
        std::function<bool()> applied;
        // A pointer to a member of SettingsPanel, which lets one loop read a different label for
        // each row through the panel that exists at that time.
        engine::Ref<engine::Text> SettingsPanel::*value;
    };
    // Each row reads its setting where it takes effect, on the screen, in the UI elements or in
    // GameSettings, so a button that only changed its own label would not pass.
    const Toggle toggles[] = {
        {"FullScreenButton", GameSettings::FULL_SCREEN_KEY, [] { return engine::Screen::fullScreen(); },
         &SettingsPanel::fullScreenValue},
        {"ReducedMotionButton", GameSettings::REDUCED_MOTION_KEY,
         [] { return Zelmar::UI::UIElement::reducedMotion; }, &SettingsPanel::reducedMotionValue},
        {"TouchControlsButton", GameSettings::TOUCH_CONTROLS_KEY,
         [] { return !GameSettings::Instance().showTouchControls(); }, &SettingsPanel::touchControlsValue},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.button);
        // State and label are compared with what they were before the press, so the loop need not
        // know which way a toggle starts or how its two states are worded.
        const bool before = t.applied();
        const std::string shown = (Settings().*t.value)->text();
        press(t.button);
        EXPECT_NE(t.applied(), before);
        EXPECT_NE((Settings().*t.value)->text(), shown);
        EXPECT_TRUE(engine::StoredSettings::HasKey(t.key));
    }
    // Going back to the defaults removes the keys from the save instead of storing default values,
    // which is why the checks ask for HasKey and not for a number.
    press("DefaultsButton");
    for (const Toggle& t : toggles) {
        EXPECT_FALSE(engine::StoredSettings::HasKey(t.key)) << t.button;
    }
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_FALSE(Zelmar::UI::UIElement::reducedMotion);
    EXPECT_FALSE(engine::AudioSystem::Instance().muted());
    EXPECT_EQ(Settings().musicValue->text(), "100%");
    EXPECT_FALSE(engine::StoredSettings::HasKey(GameSettings::MUSIC_VOLUME_KEY));
    press("SettingsBackButton");
    Seconds(0.5f);
    EXPECT_FALSE(Settings().IsVisible());
}

TEST_F(PauseMenuTest, ReducedMotionTurnsOffTheShakeTheSquashTheCoinFlightAndTheFireworks) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        SetUp();
        // Has to follow SetUp, which loads the settings from the save and would replace a value
        // set earlier.
        GameSettings::Instance().SetReducedMotion(reduced);
        StartLevel();
        // Moves the simulated clock a second past the hit grace, so that the hit counts. If it
        // fell within the grace, no shake would start in the full-motion case either.
        engine::WallClock::AdvanceSimulated(GameController::HIT_GRACE_SECONDS + 1.0);
        Controller().HasHp();
        Frames(1);
        ASSERT_NE(CameraShake::Current(), nullptr);
        EXPECT_EQ(CameraShake::Current()->IsShaking(), !reduced);
        Seconds(1.0f);
        EXPECT_FALSE(CameraShake::Current()->IsShaking()) << "a short shake";

        ProceduralPose* pose = Controller().player->GetComponent<ProceduralPose>();
        ASSERT_NE(pose, nullptr);
        // Called directly, so the test does not depend on the player landing at the right moment.
        // With reduced motion the squash has to stay at zero from the first frame and not merely
        // fade sooner.
        pose->Squash();
        Frames(1);
        EXPECT_EQ(pose->landingSquash() > 0.0f, !reduced) << "landing squash";
        Seconds(0.5f);
        EXPECT_EQ(pose->landingSquash(), 0.0f);

        CoinFly* coins = engine::FindObjectOfType<CoinFly>();
        ASSERT_NE(coins, nullptr);
        // Fly reports whether a flight has begun. With reduced motion it returns false and puts no
        // coin in the air; otherwise the full COIN_COUNT is under way at once.
        EXPECT_EQ(coins->Fly({100.0f, 100.0f, 0.0f}, {900.0f, 1800.0f, 0.0f}), !reduced);
        EXPECT_EQ(coins->InFlight(), reduced ? 0 : CoinFly::COIN_COUNT);
        Seconds(2.0f);
        EXPECT_EQ(coins->InFlight(), 0) << "the coins land and go";

        WinPanel& win = *UI().winPanel;
        win.SetInfo(10);
        // An empty queue together with the waiting flag makes the fireworks due now, so the test
        // need not sit through what the panel normally waits for.
        win.queueBeforeFireWork = 0;
        win.isFireWorkWaiting = true;
        Frames(3);
        bool playing = false;
        for (const auto& effect : win.fireWorks) {
            // One playing effect is enough, and unbound entries are skipped. The flag checked
            // afterwards must be cleared in both modes: reduced motion leaves out the fireworks
            // but still ends the wait for them.
            playing = playing || (effect && effect->isPlaying());
        }
        EXPECT_EQ(playing, !reduced) << "fireworks";
        EXPECT_FALSE(win.isFireWorkWaiting);
    }
}

} // namespace
