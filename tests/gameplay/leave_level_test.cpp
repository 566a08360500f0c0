// Giving a level up (the pause menu's restart and way to the map): it ends
// as a loss does, once, and only while a level is in play.
#include "gameplay/game_manager.hpp"

#include "game_run_fixture.hpp"

#include "core/event_manager.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

using gamerun::GameRunTest;

class LeaveLevelTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        Zelmar::Core::EventManager::Instance().AddListener(
            Zelmar::Core::EventDelegate<EndGameEvent>(&left, [this](const EndGameEvent& e) { left.push_back(e.leftByPlayer); }));
    }
    void TearDown() override {
        Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<EndGameEvent>(&left, nullptr));
        GameRunTest::TearDown();
    }
    std::vector<bool> left;
};

TEST_F(LeaveLevelTest, ALevelInPlayEndsOnceAsALossThePlayerChose) {
    BuildScene();
    Play(1, 1);
    Frames(30);
    analytics.clear();
    ASSERT_TRUE(Controller().LevelInPlay());
    EXPECT_TRUE(Manager().LeaveLevel());
    EXPECT_FALSE(Controller().LevelInPlay());
    EXPECT_TRUE(Controller().isEndGame);
    EXPECT_EQ(left, std::vector<bool>{true}) << "the end event says the player left";
    EXPECT_EQ(analytics, std::vector<std::string>{"lose level=1-1"});
    EXPECT_FALSE(Manager().LeaveLevel()) << "a level ends once";
    EXPECT_EQ(analytics.size(), 1u);

    // The record is refilled for the next raise: a loss on time is not a
    // level left.
    Play(1, 1);
    Manager().EndTimePlay();
    EXPECT_EQ(left, (std::vector<bool>{true, false}));
}

TEST_F(LeaveLevelTest, NothingEndsWithoutALevelInPlay) {
    BuildScene();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"before any level", [] {}},
        {"after a win",
         [this] {
             Play(1, 1);
             Controller().CompleteLevel();
         }},
        {"waiting on the revive answer",
         [this] {
             Play(1, 1);
             Manager().Revive(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        left.clear();
        analytics.clear();
        EXPECT_FALSE(Manager().LeaveLevel());
        EXPECT_TRUE(left.empty());
        EXPECT_TRUE(analytics.empty());
    }
}

} // namespace
