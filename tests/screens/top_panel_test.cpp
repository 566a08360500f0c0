/*
 * Checks that a TopPanel shows the profile's coins, comes back into view when they change, and has
 * one coin listener for as long as it lives. The fixture builds the panel on an inactive object
 * with 120 coins in the profile; the tests then hide it and change the coins through raised events
 * or the profile itself. The label follows a change at once, without a frame, while hiding takes
 * real time to fade out.
 */
#include "screens_fixture.hpp"

#include "screens/top_panel.hpp"

#include "gameplay/add_coint_event.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"

#include "ui/ui_panel.hpp"

#include "core/event_manager.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

class TopPanelTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        GameManager::Instance().playerProfile->coin = 120;
        engine::SceneObject* o = MakeRect("TopPanel");
        // The object stays inactive until the panel's settings and coinText are filled in, so the
        // activation at the end finds them ready.
        o->SetActive(false);
        panel = &o->AddComponent<Zelmar::UI::UIPanel>();
        panel->useBackground = false;
        panel->inAnimations.fade.enabled = true;
        panel->outAnimations.fade.enabled = true;
        panel->startHidden = true;
        top = &o->AddComponent<TopPanel>();
        top->coinText = &MakeRect("Coins", &o->transform())->AddComponent<engine::Text>();
        o->SetActive(true);
    }
    Zelmar::UI::UIPanel* panel = nullptr;
    TopPanel* top = nullptr;
};

TEST_F(TopPanelTest, StartShowsTheProfileCoins) {
    EXPECT_EQ(top->UiElement(), panel);
    Frames(1);
    EXPECT_EQ(top->coinText->text(), "120");
    EXPECT_TRUE(top->IsVisible());
}

TEST_F(TopPanelTest, CoinGainBringsTheHiddenPanelBack) {
    Frames(1);
    top->Hide();
    RealSeconds(0.5f);
    ASSERT_FALSE(top->IsVisible());
    Zelmar::Core::EventManager::Instance().Raise(AddCointEvent(150, 30));
    EXPECT_EQ(top->coinText->text(), "150");
    EXPECT_TRUE(top->IsVisible());
}

TEST_F(TopPanelTest, SpendsShowThroughTheProfile) {
    Frames(1);
    top->Hide();
    RealSeconds(0.5f);
    // No event is raised by hand: spending 20 of the 120 must reach the panel by itself and leave
    // 100 on the label.
    ASSERT_TRUE(GameManager::Instance().playerProfile->ConsumeCoin(20));
    EXPECT_EQ(top->coinText->text(), "100");
    EXPECT_TRUE(top->IsVisible());
}

TEST_F(TopPanelTest, ReactivationDoesNotDoubleTheHandler) {
    Frames(1);
    top->gameObject().SetActive(false);
    top->gameObject().SetActive(true);
    int shown = 0;
    // Added after the off and on cycle, so it counts just the show caused by the event below.
    panel->OnInAnimationsStart.Add([&shown] { ++shown; });
    top->Hide();
    RealSeconds(0.5f);
    Zelmar::Core::EventManager::Instance().Raise(AddCointEvent(7, 7));
    RealSeconds(0.5f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(top->coinText->text(), "7");
}

TEST_F(TopPanelTest, DestroyedPanelHearsNoMoreCoins) {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    Frames(1);
    bus.Raise(AddCointEvent(130, 10));
    ASSERT_EQ(top->coinText->text(), "130") << "the panel listens while it lives";
    // Taken while the panel is known to listen, so the check after its end does not depend on how
    // many other receivers exist.
    const std::size_t listening = bus.ListenerCount<AddCointEvent>();
    engine::Destroy(&top->gameObject());
    Frames(1);
    // One handler per receiver and method, so the panel's going takes exactly one.
    EXPECT_EQ(bus.ListenerCount<AddCointEvent>(), listening - 1) << "the destroyed panel still listens";
}

} // namespace
