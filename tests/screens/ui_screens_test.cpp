/*
 * Checks the placed screens as a player meets them: every test gets a reset engine and a scene
 * with the game manager and the screens, then reads the panels through the UIMainManager
 * singleton. Input tests move a pointer to the centre of a control and tick frames, so a press
 * travels through the engine's input to the button and on to the bound action or callback. State
 * outside the scene, such as the time scale, the tutorial link and the log sink, is undone after
 * each test.
 */
#include "content/ui_screens.hpp"

#include "screens/main_panel.hpp"
#include "screens/top_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/player_action.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/sprite_collection.hpp"

#include "ui/ui_animator_util.hpp"
#include "ui/ui_background.hpp"
#include "ui/ui_panel.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_action.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/on_screen_button.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_reset.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the game manager and the screens in one batch, as the game scene
// does, so the manager's wake finds the placed screens.
class UiScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink goes in with the reset, before the scene is built, so messages logged while the
        // screens are being placed are caught as well.
        log = std::make_shared<engine::MemoryLogSink>();
        testsupport::ResetEngine({.logLevel = engine::LogLevel::Info, .logSink = log});
        scene.name = "Scene";
        scene.build = [](engine::SceneObject& root) {
            engine::SceneObject* managerObject = engine::SceneObject::Create("GameManager", &root.transform());
            auto& manager = managerObject->AddComponent<GameManager>();
            auto sprites = std::make_shared<SpriteCollection>();
            // The health test reads these two names back: the full one for hearts still held, the
            // lost one for the rest.
            sprites->heartSprite = {"heart_lost", "heart_full"};
            manager.spriteCollection = sprites;
            manager.SetEnabled(false);
            UiScreens::Place(&root.transform());
        };
        engine::Instantiate(scene);
    }
    // The link, the time scale and the sink are reached through static calls and would carry over
    // into the next test. The link goes first, since its callbacks may refer to locals of a test
    // body that has already ended.
    void TearDown() override {
        MoveTutorialLink::Disconnect();
        engine::Time::timeScale = 1.0f;
        engine::Log::RemoveSink(log);
        engine::Engine::Instance().Reset();
    }
    // Time advances in fixed steps of a sixtieth of a second, so 30 frames are half a second
    // whatever the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().Tick(1.0f / 60.0f);
        }
    }
    // Gives the point in screen space, which is what the pointer position takes: a rect at x 100
    // with width 40 yields 120. The cast is unchecked, so the object must have a RectTransform.
    static engine::Vector2 CentreOf(engine::SceneObject& object) {
        const auto r = static_cast<engine::RectTransform&>(object.transform()).ScreenRect();
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }
    // Setting the pointer only changes device state; the tick lets the UI and the actions see it.
    // The pointer stays down until Release, so a click needs both calls.
    void Press(engine::Vector2 at) {
        engine::InputDevices::SetPointerPosition(at);
        engine::InputDevices::SetPointerPressed(true);
        Frames(1);
    }
    void Release() {
        engine::InputDevices::SetPointerPressed(false);
        Frames(1);
    }
    MainPanel& Hud() { return *UIMainManager::Instance().mainPanel; }

    engine::Template scene;
    std::shared_ptr<engine::MemoryLogSink> log;
};

TEST_F(UiScreensTest, PlacedManagerIsTheSingletonWithItsScreens) {
    std::vector<UIMainManager*> managers;
    engine::FindObjectsOfType<UIMainManager>(managers, true);
    ASSERT_EQ(managers.size(), 1u);
    UIMainManager& manager = UIMainManager::Instance();
    // Being the same object shows that the placed manager became the singleton, and no empty one
    // was made beside it.
    EXPECT_EQ(&manager, managers.front());
    ASSERT_TRUE(manager.mainPanel);
    ASSERT_TRUE(manager.topPanel);
    EXPECT_EQ(manager.backgroundQueue.Count(), 2u);
    // The screens build without complaint (the advertising manager the game
    // manager wakes has its own to say).
    for (const char* fragment : {"[UI]", "UiManager", "background", "UI layout", "Animation preset", "RectTransform"}) {
        EXPECT_FALSE(log->Contains(fragment)) << fragment;
    }
    // The presets the elements may ask for are in the store.
    EXPECT_NE(Zelmar::UI::UIAnimatorUtil::GetInAnim("Fade", "FadeIn"), nullptr);
}

TEST_F(UiScreensTest, HudStartsOnTheTimedLayoutWithThreeHearts) {
    MainPanel& hud = Hud();
    ASSERT_EQ(hud.hearts.size(), 3u);
    ASSERT_EQ(hud.movementRemotes.size(), 2u);
    ASSERT_EQ(hud.jumpRemotes.size(), 2u);
    EXPECT_TRUE(hud.timeInfo->activeSelf());
    EXPECT_FALSE(hud.bossInfo->activeSelf());
    EXPECT_FALSE(hud.shieldIcon->activeSelf());
    EXPECT_FALSE(hud.heartBrokenIcon->gameObject().activeSelf());
    EXPECT_TRUE(hud.movementRemotes[0]->activeSelf());
    EXPECT_FALSE(hud.movementRemotes[1]->activeSelf());
    // With three hearts, a health of 2 fills indices 0 and 1 and leaves index 2 lost.
    hud.UpdateHealth(2);
    EXPECT_EQ(hud.hearts[0]->sprite(), "heart_full");
    EXPECT_EQ(hud.hearts[1]->sprite(), "heart_full");
    EXPECT_EQ(hud.hearts[2]->sprite(), "heart_lost");
    hud.UpdateScore(7, 20);
    EXPECT_EQ(hud.score->text(), "7/20");
}

TEST_F(UiScreensTest, UnknownMovementKindShowsKindZeroAndItsLayouts) {
    MainPanel& hud = Hud();
    // Kind 1 is chosen first so that falling back to kind 0 is a visible change; from the starting
    // layout an ignored call would pass too.
    hud.SetMovementRemoteType(1);
    EXPECT_TRUE(hud.movementRemotes[1]->activeSelf());
    EXPECT_FALSE(hud.jumpRemotes[0]->activeSelf());
    hud.SetMovementRemoteType(5);
    EXPECT_TRUE(hud.movementRemotes[0]->activeSelf());
    EXPECT_TRUE(hud.jumpRemotes[0]->activeSelf());
    EXPECT_FALSE(hud.movementRemotes[1]->activeSelf());
    EXPECT_EQ(hud.GetMoveLayout(), &static_cast<engine::RectTransform&>(hud.movementRemotes[0]->transform()));
    EXPECT_EQ(hud.GetJumpBt(), &static_cast<engine::RectTransform&>(hud.jumpRemotes[0]->transform()));
}

TEST_F(UiScreensTest, OnScreenControlsDriveTheCharactersBindings) {
    MainPanel& hud = Hud();
    std::vector<engine::OnScreenButton*> buttons;
    // Hidden buttons are gathered too: the second layout is inactive at this point, yet its three
    // paths are expected. Both layouts drive the same keys, so switching between them needs no new
    // bindings.
    hud.gameObject().GetComponentsInChildren<engine::OnScreenButton>(buttons, true);
    std::vector<std::string> paths;
    for (auto* b : buttons) {
        paths.push_back(b->controlPath());
    }
    const std::vector<std::string> expected{"<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/space",
                                            "<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/space"};
    EXPECT_EQ(paths, expected);

    PlayerAction actions;
    actions.Enable();
    Frames(1);
    // The first child of the layout is the button bound to the a key, so holding it must read as
    // -1 on the x axis.
    engine::SceneObject& left = hud.movementRemotes[0]->transform().GetChild(0)->gameObject();
    Press(CentreOf(left));
    EXPECT_EQ(actions.Move().Movement().ReadValue<engine::Vector2>(), engine::Vector2(-1.0f, 0.0f));
    Release();
    EXPECT_EQ(actions.Move().Movement().ReadValue<engine::Vector2>(), engine::Vector2(0.0f, 0.0f));

    Press(CentreOf(*hud.jumpRemotes[0]));
    EXPECT_TRUE(actions.Move().Jump().IsPressed());
    Release();
    EXPECT_FALSE(actions.Move().Jump().IsPressed());
}

TEST_F(UiScreensTest, JumpButtonClickEndsTheTutorialsJumpStep) {
    int ended = 0;
    // The second callback holds a reference to the local counter, so it must not run once this
    // body has returned; TearDown disconnects it before resetting the engine.
    MoveTutorialLink::Connect([] { return 4; }, [&ended] { ++ended; });
    Frames(1);
    Press(CentreOf(*Hud().jumpRemotes[0]));
    Release();
    // Exactly one: a full click must not count once for the press and again for the release.
    EXPECT_EQ(ended, 1);
}

TEST_F(UiScreensTest, TopPanelShowsTheCoinsAndSlidesAwayForALevel) {
    GameManager::Instance().playerProfile->coin = 45;
    Frames(1);
    TopPanel& top = *UIMainManager::Instance().topPanel;
    EXPECT_TRUE(top.IsVisible());
    EXPECT_EQ(top.coinText->text(), "45");
    top.Hide();
    // Half a second of frames lets the slide finish; only then is the panel reported hidden and
    // its canvas switched off.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
    }
    EXPECT_FALSE(top.IsVisible());
    EXPECT_FALSE(top.UiElement()->GetCanvas().enabled());
    // The coin bar never dims the screen.
    EXPECT_EQ(UIMainManager::Instance().backgroundQueue.Count(), 2u);
}

} // namespace
