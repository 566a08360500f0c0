#include "bot_world.hpp"

#include "bot/move_planner.hpp"
#include "bot/room_surfaces.hpp"

#include "gameplay/projectile.hpp"

#include <algorithm>
#include <cmath>

namespace bottest {
namespace {

class BotSkillTest : public BotWorld {
protected:
    // Frames from the Gorlo's first shot until the bot first moves the
    // character out of its place, at the given skill.
    int ReactionFrames(float skill) {
        SetUp();
        const engine::Vector3 feet{0.0f, 2.5f, 0.0f};
        BuildWithCharacter(feet);
        GiveHearts();
        AddBot(skill);
        Frames(30); // the bot settles where it stands: nothing threatens yet
        Stand(feet);
        Place<Trap>(TrapType::Gorlo, {5.0f, 2.5f, 0.0f}, 6.0f);
        int shotAt = -1;
        int movedAt = -1;
        for (int frame = 0; frame < 180 && movedAt < 0; ++frame) {
            Frames(1);
            if (shotAt < 0 && !Active<Projectile>().empty()) {
                shotAt = frame;
            }
            const engine::Vector3 at = playerObject->transform().position();
            if (shotAt >= 0 && (std::fabs(at.x - feet.x) > 0.05f || std::fabs(at.y - feet.y) > 0.05f)) {
                movedAt = frame;
            }
        }
        TearDown();
        return shotAt >= 0 && movedAt >= 0 ? movedAt - shotAt : -1;
    }
};

TEST_F(BotSkillTest, ALowerSkillReactsLater) {
    const int sharp = ReactionFrames(1.0f);
    const int slow = ReactionFrames(0.0f);
    ASSERT_GE(sharp, 0) << "the sharp bot never moved";
    ASSERT_GE(slow, 0) << "the slow bot never moved";
    // Skill 0 sees the scene MAX_DELAY_SECONDS late.
    EXPECT_GE(slow - sharp, static_cast<int>(BotPilot::MAX_DELAY_SECONDS * 60.0f * 0.75f));
}

TEST_F(BotSkillTest, SkillIsClampedToZeroToOne) {
    BotPilot pilot;
    pilot.SetSkill(3.0f);
    EXPECT_EQ(pilot.skill(), 1.0f);
    pilot.SetSkill(-1.0f);
    EXPECT_EQ(pilot.skill(), 0.0f);
}

TEST_F(BotSkillTest, ThePlannersStepFollowsTheCharacter) {
    // The planner's model of the movement against the real character: a
    // run and a jump from the floor up onto the low left platform.
    BuildWithCharacter({-1.0f, -3.5f, 0.0f});
    GiveHearts();
    RoomSurfaces surfaces;
    ASSERT_TRUE(surfaces.Read(*room.map));
    MovePlanner planner;
    MovePlanner::Body body;
    body.speed = Character().speed;
    body.jumpSpeed = Character().jumpHeigh;
    body.gravity = Character().gravity;
    planner.SetBody(body);
    MovePlanner::State model;
    model.x = -1.0f;
    model.y = -3.5f;
    model.grounded = true;
    float worst = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        // Left for 25 frames, a jump on the first; the model gets the same.
        const int direction = frame < 25 ? -1 : 0;
        engine::InputDevices::Set("<Keyboard>/a", direction < 0 ? 1.0f : 0.0f);
        engine::InputDevices::Set("<Keyboard>/space", frame == 0 ? 1.0f : 0.0f);
        Frames(1);
        planner.Step(model, direction, frame == 0, 1.0f / 60.0f, surfaces);
        const engine::Vector3 at = playerObject->transform().position();
        worst = std::max(worst, std::fabs(at.x - model.x) + std::fabs(at.y - model.y));
    }
    EXPECT_LT(worst, 0.35f);
    const engine::Vector3 end = playerObject->transform().position();
    EXPECT_NEAR(model.y, end.y, 0.05f) << "both end on the same surface";
    EXPECT_NEAR(end.y, -0.5f, 0.05f) << "the jump lands on the low left platform";
}

} // namespace
} // namespace bottest
