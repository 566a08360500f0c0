#include "screens_fixture.hpp"

#include "screens/ui_main_manager.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"
#include "engine/time.hpp"

#include <gtest/gtest.h>

namespace {

class UIMainManagerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The game manager's wake already asked for it: a scene without
        // screens gets an empty manager.
        ASSERT_TRUE(UIMainManager::HasInstance());
        manager = &UIMainManager::Instance();
        Frames(1); // start: the handlers are registered
    }
    UIMainManager* manager = nullptr;
};

TEST_F(UIMainManagerTest, EmptyManagerHoldsNoScreens) {
    EXPECT_FALSE(manager->mainPanel);
    EXPECT_FALSE(manager->topPanel);
    EXPECT_FALSE(manager->losePanel);
    EXPECT_FALSE(manager->revivePanel);
    EXPECT_FALSE(manager->levelRewardPanel);
    // No background template: reported once, no pool, nothing lent.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "No background attached"), 1);
    EXPECT_EQ(manager->GetBackgroundPanel(), nullptr);
}

TEST_F(UIMainManagerTest, EndOfLevelWaitsRunOnGameTime) {
    engine::Time::timeScale = 0.5f;
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    Zelmar::Core::EventManager::Instance().Raise(ReviveEvent{});
    EXPECT_EQ(manager->RunningRoutineCount(), 2);
    RealSeconds(4.0f); // 2 s of game time
    EXPECT_EQ(manager->RunningRoutineCount(), 2);
    RealSeconds(2.1f); // past 3 s of game time: the lose wait is over
    EXPECT_EQ(manager->RunningRoutineCount(), 1);
    RealSeconds(2.0f); // past 4 s of game time
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

TEST_F(UIMainManagerTest, WinOpensNothing) {
    Zelmar::Core::EventManager::Instance().Raise(WinGameEvent{});
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

TEST_F(UIMainManagerTest, DestroyedManagerHearsNoMoreEvents) {
    Zelmar::Core::EventManager& bus = Zelmar::Core::EventManager::Instance();
    const std::size_t endGame = bus.ListenerCount<EndGameEvent>();
    const std::size_t revive = bus.ListenerCount<ReviveEvent>();
    const std::size_t winGame = bus.ListenerCount<WinGameEvent>();
    ASSERT_GE(endGame, 1u);
    ASSERT_GE(revive, 1u);
    ASSERT_GE(winGame, 1u);
    engine::Destroy(&manager->gameObject());
    Frames(1);
    // The manager holds one handler of each kind; its going takes exactly that.
    EXPECT_EQ(bus.ListenerCount<EndGameEvent>(), endGame - 1);
    EXPECT_EQ(bus.ListenerCount<ReviveEvent>(), revive - 1);
    EXPECT_EQ(bus.ListenerCount<WinGameEvent>(), winGame - 1);
}

} // namespace
