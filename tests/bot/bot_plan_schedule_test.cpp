// The pilot makes a plan on a schedule and when something it planned on
// changes, not every frame: in a quiet room it follows one plan for a
// while, a hazard that appears gets a fresh plan at once, and a Gorlo boss,
// whose moves no forecast sees coming, gets one every frame.
#include "bot_world.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/projectile.hpp"

#include "engine/engine.hpp"

namespace bottest {
namespace {

class BotPlanScheduleTest : public BotWorld {};

TEST_F(BotPlanScheduleTest, AQuietRoomIsPlannedOnScheduleAndANewHazardAtOnce) {
    const engine::Vector3 feet{0.0f, 2.5f, 0.0f};
    BuildWithCharacter(feet);
    GiveHearts();
    AddBot();
    Frames(30); // it settles where it stands: nothing threatens yet
    constexpr int QUIET_FRAMES = 120;
    const uint64_t before = bot->plans();
    Frames(QUIET_FRAMES);
    const uint64_t quiet = bot->plans() - before;
    EXPECT_GE(quiet, static_cast<uint64_t>(QUIET_FRAMES / BotPilot::REPLAN_FRAMES));
    // A frame or two more than the schedule, for a plan's end falling on
    // a look that also sees the character come to rest.
    EXPECT_LE(quiet, static_cast<uint64_t>(QUIET_FRAMES / BotPilot::REPLAN_FRAMES + 2))
        << "the bot plans far more often than its schedule in a room with nothing in it";

    // The Gorlo's first shot is seen the frame it exists, and planned for.
    Place<Trap>(TrapType::Gorlo, {5.0f, 2.5f, 0.0f}, 6.0f);
    // The Gorlo's first shot is seen by the bot's next look, and planned for
    // then rather than when the schedule comes round.
    bool shotSeen = false;
    for (int frame = 0; frame < 180 && !shotSeen; ++frame) {
        Frames(1);
        shotSeen = !Active<Projectile>().empty();
    }
    ASSERT_TRUE(shotSeen) << "the Gorlo never fired";
    const uint64_t plans = bot->plans();
    Frames(1);
    EXPECT_EQ(bot->plans(), plans + 1) << "the shot was not planned for at the first look at it";
}

TEST_F(BotPlanScheduleTest, ItsOwnJumpGetsNoFreshPlanAtTakeOffButTheLandingDoes) {
    BuildWithCharacter({-3.5f, -3.5f, 0.0f});
    GiveHearts();
    Play(1, 0); // a quiet level: the bot goes for its diamonds, hopping between platforms
    AddBot();
    int takeOffs = 0;
    int landings = 0;
    int plannedTakeOffs = 0;
    int unplannedLandings = 0;
    bool wasStanding = true;
    int airborne = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        GiveHearts();
        const float vyBefore = Character().velocity.y;
        const uint64_t plansBefore = bot->plans();
        Frames(1);
        const float vy = Character().velocity.y;
        const bool planned = bot->plans() != plansBefore;
        const bool standing = Character().IsGrounded() && vy <= 0.0f;
        if (vyBefore < 1.0f && vy > 0.9f * Character().jumpHeigh) {
            // It took off on a jump: the next few frames (the controller
            // still reporting ground for a frame or two) are no news.
            ++takeOffs;
            for (int after = 0; after < 3; ++after) {
                const uint64_t plans = bot->plans();
                Frames(1);
                plannedTakeOffs += bot->plans() != plans ? 1 : 0;
            }
            wasStanding = false;
            airborne = 3;
            continue;
        }
        if (standing && !wasStanding && airborne >= 10) {
            ++landings;
            unplannedLandings += planned ? 0 : 1;
        }
        airborne = standing ? 0 : airborne + 1;
        wasStanding = standing;
    }
    ASSERT_GT(takeOffs, 0) << "the bot never jumped";
    ASSERT_GT(landings, 0) << "the bot never landed";
    EXPECT_EQ(plannedTakeOffs, 0) << "a jump the plan pressed was planned again as it left the ground";
    EXPECT_EQ(unplannedLandings, 0) << "a landing went without a fresh plan";
}

TEST_F(BotPlanScheduleTest, WithABossInTheRoomEveryFrameGetsAPlan) {
    BuildWithCharacter({-3.5f, -0.5f, 0.0f});
    GiveHearts();
    Play(1, 2);
    AddBot();
    const auto bossCame = [] { return engine::FindObjectOfType<Boss>() != nullptr; };
    ASSERT_TRUE(RunUntil(bossCame, 10.0f)) << "no boss came";
    constexpr int FRAMES = 60;
    const uint64_t before = bot->plans();
    for (int frame = 0; frame < FRAMES; ++frame) {
        GiveHearts();
        Frames(1);
    }
    // Every frame it looked (an attention lapse never comes at full skill).
    EXPECT_EQ(bot->plans() - before, static_cast<uint64_t>(FRAMES));
}

TEST_F(BotPlanScheduleTest, ABirdBossWhoseFlightsTheForecastFollowsLeavesPlansStanding) {
    BuildWithCharacter({4.5f, -3.5f, 0.0f});
    GiveHearts();
    Play(2, 1);
    AddBot();
    const auto bossCame = [] { return engine::FindObjectOfType<Boss>() != nullptr; };
    ASSERT_TRUE(RunUntil(bossCame, 10.0f)) << "no boss came";
    // Through rests, flights and drops alike.
    constexpr int FRAMES = 60 * 12;
    const uint64_t before = bot->plans();
    for (int frame = 0; frame < FRAMES; ++frame) {
        GiveHearts();
        Frames(1);
    }
    const uint64_t plans = bot->plans() - before;
    EXPECT_GT(plans, static_cast<uint64_t>(FRAMES / BotPilot::REPLAN_FRAMES)) << "the bot stopped planning";
    EXPECT_LT(plans, static_cast<uint64_t>(FRAMES / 2)) << "the bird boss's room is planned almost every frame";
}

} // namespace
} // namespace bottest
