/*
 * Drives panels through show and hide cycles on a headless engine, and checks which background
 * each borrows from the manager's pool, when it comes back, and what reaches the screen hooks, the
 * log and the trace. A template builds the manager, with or without a background, and MakePanel
 * adds panels that the tests then move on by ticking frames. A panel does its set-up in its first
 * frame, so the tests run a frame before they call Show or Hide. Checks on finished fades wait in
 * real seconds, while checks right after a call pin what that call does at once.
 */
#include "ui_test_fixture.hpp"

#include "ui/base_ui.hpp"
#include "ui/ui_background.hpp"
#include "ui/ui_manager_singleton.hpp"
#include "ui/ui_panel.hpp"

#include "engine/engine.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ui_panel_test {

using Zelmar::UI::BaseUI;
using Zelmar::UI::UIBackground;
using Zelmar::UI::UIElement;
using Zelmar::UI::UIPanel;

// The singleton base takes the deriving class as its argument, so a concrete type is needed before
// it can be added as a component. It adds no behaviour of its own.
class TestUiManager final : public Zelmar::UI::UIManagerSingleton<TestUiManager> {};

// Counts its hooks.
class CountingScreen final : public BaseUI {
public:
    // Plain counts rather than flags, so that a hook called twice fails a test just as a missing
    // call does.
    int inStart = 0;
    int inFinish = 0;
    int outStart = 0;
    int outFinish = 0;
    int awakes = 0;

protected:
    void OnAwake() override { ++awakes; }
    void OnInAnimationStart() override { ++inStart; }
    void OnInAnimationFinish() override { ++inFinish; }
    void OnOutAnimationStart() override { ++outStart; }
    void OnOutAnimationFinish() override { ++outFinish; }
};

// Both directions are switched on because a show with no IN animation enabled only logs a warning
// and leaves the element hidden.
void Fades(UIElement& e) {
    e.inAnimations.fade.enabled = true;
    e.outAnimations.fade.enabled = true;
}

class UIPanelTest : public UITest {
protected:
    // The base SetUp comes first because it resets the engine and makes the root canvas. The rest
    // only fills in the template; no manager exists until a test calls MakeManager.
    void SetUp() override {
        UITest::SetUp();
        managerTemplate.name = "UIManager";
        managerTemplate.createRoot = [](std::string name, engine::Transform* parent) {
            return engine::SceneObject::CreateWith<engine::RectTransform>(std::move(name), parent);
        };
        // Runs at instantiation, not here, and reads withBackground through the captured fixture.
        // A test that wants no background must therefore clear the flag before MakeManager.
        managerTemplate.build = [this](engine::SceneObject& rootObject) {
            auto& manager = rootObject.AddComponent<TestUiManager>();
            if (!withBackground) {
                return;
            }
            engine::SceneObject* bgObject = engine::SceneObject::CreateWith<engine::RectTransform>("Background", &rootObject.transform());
            auto& canvas = bgObject->AddComponent<engine::Canvas>();
            // The background hangs below the manager's object, so it needs a sorting order of its
            // own to be placed just under whichever panel borrows it.
            canvas.SetOverrideSorting(true);
            auto& image = bgObject->AddComponent<engine::Image>();
            // The colour a background keeps when its panel asks for no other; the colour test
            // compares against these same numbers.
            image.SetColor({0.1f, 0.2f, 0.3f, 0.5f});
            auto& element = bgObject->AddComponent<UIElement>();
            Fades(element);
            // Added last, so the canvas, image and element are already on the object whenever the
            // background looks for them. The manager gets this pointer as the template for its
            // pool.
            manager.background = &bgObject->AddComponent<UIBackground>();
        };
    }

    TestUiManager& MakeManager() {
        engine::SceneObject* o = engine::Instantiate(managerTemplate, &root->transform());
        return *o->GetComponent<TestUiManager>();
    }

    // Switches the object off while the panel is added and set up, so that every flag is in place
    // before the panel becomes active. The scene object owns the panel; the reference is good only
    // while that object lives.
    UIPanel& MakePanel(const std::string& name, engine::Transform* parent,
                       const std::function<void(UIPanel&)>& configure = {}) {
        engine::SceneObject* o = MakeRect(name, {400.0f, 300.0f}, parent);
        o->SetActive(false);
        UIPanel& p = o->AddComponent<UIPanel>();
        Fades(p);
        // Hidden is the default here. The configure callback runs afterwards, so a test can still
        // turn this off.
        p.startHidden = true;
        if (configure) {
            configure(p);
        }
        o->SetActive(true);
        return p;
    }

    // Counts the backgrounds waiting in the queue. AllBackgrounds also counts those on loan, so
    // the difference is the number lent: with 3 in all and 0 idle, three panels hold one each.
    static int IdleBackgrounds(TestUiManager& m) { return static_cast<int>(m.backgroundQueue.Count()); }
    static int AllBackgrounds() {
        std::vector<UIBackground*> all;
        engine::FindObjectsOfType<UIBackground>(all, true);
        return static_cast<int>(all.size());
    }

    engine::Template managerTemplate;
    bool withBackground = true;
};

// No frame runs before the checks, so the pool must be filled while the manager is being
// instantiated: one copy plus the template itself makes 2.
TEST_F(UIPanelTest, ManagerFillsThePoolWithOneCopyAndTheTemplate) {
    TestUiManager& manager = MakeManager();
    EXPECT_EQ(IdleBackgrounds(manager), 2);
    EXPECT_EQ(AllBackgrounds(), 2);
    EXPECT_TRUE(manager.backgroundQueue.Contains(manager.background.Get()));
    // Every pooled background starts hidden.
    std::vector<UIBackground*> all;
    engine::FindObjectsOfType<UIBackground>(all, true);
    for (UIBackground* bg : all) {
        EXPECT_FALSE(bg->UiElement()->isVisible);
        EXPECT_FALSE(bg->GetComponent<engine::Canvas>()->enabled());
        // The copy found its own parts, not the template's.
        EXPECT_EQ(&bg->UiElement()->gameObject(), &bg->gameObject());
    }
}

// A missing background is logged once and the queue is never created. Asking for a background then
// gives null, which callers have to expect.
TEST_F(UIPanelTest, ManagerWithoutBackgroundReportsIt) {
    withBackground = false;
    TestUiManager& manager = MakeManager();
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "No background attached"), 1);
    EXPECT_FALSE(manager.backgroundQueue.Created());
    EXPECT_EQ(manager.GetBackgroundPanel(), nullptr);
}

// The pool starts with 2, so the third Show finds it empty and has to make another. Afterwards the
// total stays at 3: a grown pool keeps its extra background for later use.
TEST_F(UIPanelTest, ThreePanelsAtOnceGrowThePoolToThreeAndAllReturn) {
    TestUiManager& manager = MakeManager();
    std::vector<UIPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        panels.push_back(&MakePanel("Panel" + std::to_string(i), &manager.transform()));
    }
    Frames(1);
    for (UIPanel* p : panels) {
        // The set-up hide of a panel that starts hidden borrows nothing, so the first loan comes
        // from Show.
        EXPECT_EQ(p->Background(), nullptr);
        p->Show(false);
    }
    EXPECT_EQ(AllBackgrounds(), 3);
    EXPECT_EQ(IdleBackgrounds(manager), 0);
    RealSeconds(0.5f);
    for (UIPanel* p : panels) {
        ASSERT_NE(p->Background(), nullptr);
        EXPECT_TRUE(p->Background()->UiElement()->isVisible);
    }
    for (UIPanel* p : panels) {
        p->Hide(false);
    }
    // Lets the animated hides run out before the count, so the test does not depend on the exact
    // frame in which a background goes back.
    RealSeconds(0.5f);
    EXPECT_EQ(IdleBackgrounds(manager), 3);
    EXPECT_EQ(AllBackgrounds(), 3);
    for (UIPanel* p : panels) {
        EXPECT_EQ(p->Background(), nullptr);
    }
}

// Each background sorts one below its own panel, 10 giving 9 and 20 giving 19. No frame runs
// between Show and the checks, so Show itself has to set both order and colour.
TEST_F(UIPanelTest, BackgroundDrawsJustBelowThePanelInItsColour) {
    TestUiManager& manager = MakeManager();
    UIPanel& tinted = MakePanel("Tinted", &manager.transform(), [](UIPanel& p) {
        p.newColorBackground = true;
        p.backgroundColor = {1, 0, 0, 0.8f};
    });
    UIPanel& plain = MakePanel("Plain", &manager.transform());
    tinted.GetCanvas().SetSortingOrder(10);
    plain.GetCanvas().SetSortingOrder(20);
    Frames(1);
    tinted.Show(false);
    plain.Show(false);
    ASSERT_NE(tinted.Background(), nullptr);
    ASSERT_NE(plain.Background(), nullptr);
    EXPECT_EQ(tinted.Background()->GetComponent<engine::Canvas>()->sortingOrder(), 9);
    EXPECT_EQ(tinted.Background()->GetComponent<engine::Image>()->color(), engine::Color(1, 0, 0, 0.8f));
    EXPECT_EQ(plain.Background()->GetComponent<engine::Canvas>()->sortingOrder(), 19);
    EXPECT_EQ(plain.Background()->GetComponent<engine::Image>()->color(), engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

// Nobody calls Show here: the set-up frame alone shows the panel and takes one of the 2
// backgrounds, leaving 1. The background's canvas is checked a frame later.
TEST_F(UIPanelTest, PanelShownAtSetupTakesItsBackgroundAtOnce) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Shown", &manager.transform(), [](UIPanel& panel) { panel.startHidden = false; });
    Frames(1);
    EXPECT_TRUE(p.isVisible);
    ASSERT_NE(p.Background(), nullptr);
    Frames(1);
    EXPECT_TRUE(p.Background()->GetComponent<engine::Canvas>()->enabled());
    EXPECT_EQ(IdleBackgrounds(manager), 1);
}

// One frame is enough although the fade is enabled, so the set-up hide skips the animation.
TEST_F(UIPanelTest, StartHiddenHidesInstantlyAtSetup) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Hidden", &manager.transform());
    Frames(1);
    EXPECT_FALSE(p.isVisible);
    EXPECT_FALSE(p.GetCanvas().enabled());
    EXPECT_EQ(IdleBackgrounds(manager), 2);
}

TEST_F(UIPanelTest, AnimateAtStartShowsAfterTheInStartDelay) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Intro", &manager.transform(), [](UIPanel& panel) {
        panel.startHidden = false;
        panel.animateAtStart = true;
        panel.inAnimations.fade.startDelay = 0.2f;
    });
    // This frame starts the panel and does not count towards the delay, which is why 12 more
    // frames are needed to reach 0.2 s.
    Frames(1); // first start
    EXPECT_FALSE(p.isVisible);
    Frames(11); // 0.183 s
    EXPECT_FALSE(p.isVisible);
    Frames(1); // 0.2 s
    EXPECT_TRUE(p.isVisible);
    EXPECT_NE(p.Background(), nullptr);
    RealSeconds(0.6f);
    EXPECT_FLOAT_EQ(p.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

// Showing a switched-off panel that has child elements leaves a second show due in the next frame.
// A Hide in between takes effect at once but does not cancel it, so the panel ends up shown.
TEST_F(UIPanelTest, DelayedSecondShowWinsOverAHideInTheSameFrame) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Parent", &manager.transform(), [](UIPanel& panel) { panel.disableWhenHidden = true; });
    engine::SceneObject* child = MakeRect("Child", {50, 50}, &p.transform());
    Fades(child->AddComponent<UIElement>());
    Frames(1);
    ASSERT_TRUE(p.containsChildUIElements);
    // Gives disableWhenHidden time to switch the object off, which is the state this case has to
    // start from.
    RealSeconds(0.1f);
    ASSERT_FALSE(p.gameObject().activeSelf());

    p.ShowUiElement();
    p.Hide(false);
    EXPECT_FALSE(p.isVisible);
    EXPECT_EQ(p.Background(), nullptr);
    Frames(1);
    EXPECT_TRUE(p.isVisible);
    EXPECT_NE(p.Background(), nullptr);
    // Long enough for the earlier hide to have finished. If its ending still counted,
    // disableWhenHidden would switch the object off under the visible panel.
    RealSeconds(1.0f);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(p.isVisible);
    EXPECT_TRUE(p.GetCanvas().enabled());
    ASSERT_NE(p.Background(), nullptr);
    EXPECT_TRUE(p.Background()->UiElement()->isVisible);
    // Two shows and a hide must add up to a single loan: 2 in the pool less 1.
    EXPECT_EQ(IdleBackgrounds(manager), 1);
}

TEST_F(UIPanelTest, PanelMotionsKeepFullSpeedInSlowMotion) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Slow", &manager.transform(), [](UIPanel& panel) {
        panel.inAnimations.move.enabled = true;
        panel.inAnimations.move.moveDirection = Zelmar::UI::MoveDirection::Bottom;
        panel.disableWhenHidden = true;
    });
    CountingScreen& screen = p.gameObject().AddComponent<CountingScreen>();
    Frames(1);
    // At a tenth of the speed, 0.35 real seconds are only 0.035 game seconds, so the motions can
    // finish in time only if they run on unscaled time. TearDown puts the scale back to 1.
    engine::Time::timeScale = 0.1f;
    screen.Show();
    RealSeconds(0.35f);
    EXPECT_EQ(screen.inFinish, 1);
    // Compared exactly, so the move has to end on its target and not merely near it.
    EXPECT_EQ(Rect(p.gameObject()).anchoredPosition3D(), engine::Vector3::zero());
    EXPECT_FLOAT_EQ(p.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(p.Background()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    screen.Hide();
    // Switching off after a hide runs on real time too; on scaled time it would take about ten
    // times as many frames.
    Frames(20); // 0.333 s
    EXPECT_TRUE(p.gameObject().activeSelf());
    Frames(1); // 0.35 s
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(IdleBackgrounds(manager), 2);
}

// The missing manager costs the panel its background and one logged error, but not its own canvas
// or fades. Hide logs nothing more, since there is no loan to give back.
TEST_F(UIPanelTest, WithoutManagerThePanelStillShowsAndHides) {
    UIPanel& p = MakePanel("Orphan", &root->transform());
    Frames(1);
    p.Show(false);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Cannot find UiManager"), 1);
    RealSeconds(0.4f);
    EXPECT_TRUE(p.isVisible);
    EXPECT_TRUE(p.GetCanvas().enabled());
    p.Hide(false);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Cannot find UiManager"), 1); // nothing was lent
    RealSeconds(0.4f);
    EXPECT_FALSE(p.GetCanvas().enabled());
}

TEST_F(UIPanelTest, PanelWithoutBackgroundUseLeavesThePoolAlone) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Bare", &manager.transform(), [](UIPanel& panel) { panel.useBackground = false; });
    Frames(1);
    p.Show(false);
    EXPECT_EQ(p.Background(), nullptr);
    EXPECT_EQ(IdleBackgrounds(manager), 2);
}

TEST_F(UIPanelTest, ShowWithoutInMotionsStillShowsTheBackground) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("NoIn", &manager.transform());
    Frames(1);
    // Switched off only after the set-up frame, so the panel is already hidden in the normal way.
    // The panel then stays hidden while its background is still lent and shown.
    p.inAnimations.fade.enabled = false;
    p.Show(false);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "didn't enable any IN animations"), 1);
    EXPECT_FALSE(p.isVisible);
    ASSERT_NE(p.Background(), nullptr);
    RealSeconds(0.4f);
    EXPECT_TRUE(p.Background()->UiElement()->isVisible);
    EXPECT_FALSE(p.GetCanvas().enabled());
}

TEST_F(UIPanelTest, ScreenHooksFollowThePanelEvents) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Screen", &manager.transform());
    CountingScreen& screen = p.gameObject().AddComponent<CountingScreen>();
    // Checked before any frame has run: on an active object the screen wakes inside AddComponent,
    // and it has already found the panel beside it as its element.
    EXPECT_EQ(screen.awakes, 1);
    EXPECT_EQ(screen.UiElement(), &p);
    Frames(1);
    EXPECT_FALSE(screen.IsVisible());
    screen.Show();
    EXPECT_TRUE(screen.IsVisible());
    RealSeconds(0.4f);
    EXPECT_EQ(screen.inStart, 1);
    EXPECT_EQ(screen.inFinish, 1);
    screen.Hide();
    RealSeconds(0.4f);
    EXPECT_EQ(screen.outStart, 1);
    EXPECT_EQ(screen.outFinish, 1);
    screen.Show();
    RealSeconds(0.4f);
    // An instant hide plays no animation, so neither OUT hook fires and both counts stay at 1 from
    // the animated hide before.
    p.Hide(true);
    RealSeconds(0.4f);
    EXPECT_EQ(screen.outStart, 1);
    EXPECT_EQ(screen.outFinish, 1);
}

// The panel outlives the screen that listened to it. No frame runs between Destroy and Show, so
// the panel's events must not reach the screen from the moment it is destroyed.
TEST_F(UIPanelTest, DestroyedScreenIsNotCalled) {
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("Screen", &manager.transform());
    CountingScreen& screen = p.gameObject().AddComponent<CountingScreen>();
    Frames(1);
    engine::Destroy(&screen);
    p.Show(false);
    RealSeconds(0.4f);
    EXPECT_TRUE(p.isVisible);
}

TEST_F(UIPanelTest, BackgroundsReturnedToThePoolAreReusedInOrder) {
    TestUiManager& manager = MakeManager();
    // Takes both pooled backgrounds, so the queue is empty and the order of the two returns below
    // decides what comes out next.
    UIBackground* first = manager.GetBackgroundPanel();
    UIBackground* second = manager.GetBackgroundPanel();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Returned first, so lent first again. The hides are instant, which puts each background back
    // without waiting for a fade.
    manager.HideBackgroundPanel(second, true);
    manager.HideBackgroundPanel(first, true);
    EXPECT_EQ(manager.GetBackgroundPanel(), second);
    EXPECT_EQ(manager.GetBackgroundPanel(), first);
    // A destroyed background is skipped.
    manager.HideBackgroundPanel(first, true);
    // Destroyed while it is the only entry in the queue, so the next request must drop the dead
    // entry and make a new background; the other one is still on loan.
    engine::Destroy(&first->gameObject());
    UIBackground* fresh = manager.GetBackgroundPanel();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, second);
}

} // namespace ui_panel_test

namespace ui_panel_test {

// The trace carries each panel a player sees come and go, by name, and
// nothing for the set-up hide of a panel that starts hidden or for a show
// of a panel already up.
TEST_F(UIPanelTest, ShowsAndHidesAreTracedOnceEachByName) {
    testsupport::TempDir dir;
    // Opened before the panel exists, so that a record of its set-up hide would be caught if one
    // were written.
    ASSERT_TRUE(engine::Trace::Open(dir / "trace.jsonl"));
    TestUiManager& manager = MakeManager();
    UIPanel& p = MakePanel("LosePanel", &manager.transform());
    Frames(1);
    p.Show(false);
    p.Show(false);
    RealSeconds(0.4f);
    p.Hide(false);
    p.Hide(false);
    RealSeconds(0.4f);
    // Closed before the file is read back, so that every record is in it.
    engine::Trace::Close();

    std::vector<std::string> records;
    std::istringstream in(testsupport::ReadFileText(dir / "trace.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json r = nlohmann::json::parse(line);
        // Records of other kinds are passed over. The full list is compared afterwards, so a
        // repeated or misplaced panel record fails the test.
        if (r.value("kind", "") == "panel") {
            records.push_back(r.value("name", "") + " " + r.value("state", ""));
        }
    }
    EXPECT_EQ(records, (std::vector<std::string>{"LosePanel shown", "LosePanel hidden"}));
}

} // namespace ui_panel_test
