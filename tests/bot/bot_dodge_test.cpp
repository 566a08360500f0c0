#include "bot_world.hpp"

#include "gameplay/gorlina.hpp"
#include "gameplay/gorlo.hpp"
#include "gameplay/krompa.hpp"

#include <functional>
#include <string>
#include <vector>

namespace bottest {
namespace {

struct HazardCase {
    std::string name;
    engine::Vector3 feet;                           // where standing still is hit
    std::function<void(BotWorld&)> start;           // sets the hazard going
    float seconds;                                   // how long it threatens
};

class BotDodgeTest : public BotWorld {
public:
    // The world's helpers for the case table.
    void StartTrap(TrapType kind, engine::Vector3 spot, float life) { Place<Trap>(kind, spot, life); }
    void StartBossLevel(int chapter, int level) { Play(chapter, level); }
    void Idle() { GiveHearts(); }

protected:
    // Hearts the character loses in the case, with or without the bot.
    int Run(const HazardCase& c, bool withBot) {
        SetUp();
        BuildWithCharacter(c.feet);
        GiveHearts();
        c.start(*this);
        Stand(c.feet);
        if (withBot) {
            AddBot();
        }
        const int lost = HeartsLostIn(c.seconds);
        TearDown();
        return lost;
    }
};

const std::vector<HazardCase>& Cases() {
    static const std::vector<HazardCase> cases = {
        {"straight shot", {0.0f, 2.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartTrap(TrapType::Gorlo, {5.0f, 2.5f, 0.0f}, 6.0f); },
         6.0f},
        {"bouncing bomb", {-1.8f, -3.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartTrap(TrapType::Gorlina, {5.0f, 2.5f, 0.0f}, 9.0f); },
         7.0f},
        {"saw on its track", {-3.5f, 5.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartTrap(TrapType::Krompa, {4.5f, 5.5f, 0.0f}, 9.0f); },
         10.0f},
        {"diving bird's drop", {-4.0f, 5.5f, 0.0f},
         [](BotWorld& w) {
             static_cast<BotDodgeTest&>(w).StartTrap(TrapType::SkreeBird, {-4.0f, 15.5f, 0.0f}, 6.0f);
         },
         5.0f},
        {"Gorlo boss", {-3.5f, -0.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartBossLevel(1, 2); }, 16.0f},
        // Below and left of it the boss stays put; the falling shot of its
        // fan comes down here.
        {"Gorlo boss's fan", {-2.3f, -3.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartBossLevel(1, 2); }, 14.0f},
        {"bird boss's sweep", {-3.5f, 11.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartBossLevel(2, 1); }, 14.0f},
        // Under the outer column of its drops, whether it lays out five or six.
        {"bird boss's drop", {4.5f, -3.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartBossLevel(2, 1); }, 14.0f},
        {"Gorlina boss", {-3.5f, -0.5f, 0.0f},
         [](BotWorld& w) { static_cast<BotDodgeTest&>(w).StartBossLevel(3, 1); }, 16.0f},
    };
    return cases;
}

TEST_F(BotDodgeTest, StandingStillIsHitAndTheBotSteersClear) {
    for (const HazardCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(Run(c, false), 0) << "the case does not threaten a character that stands still";
        EXPECT_EQ(Run(c, true), 0) << "the bot was hit";
    }
}

} // namespace
} // namespace bottest
