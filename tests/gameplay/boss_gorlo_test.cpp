/*
 * Checks how the Gorlo boss picks a platform, hops to it, fires its fan of three shots and hurts
 * the player. Some tests let the level run and watch the boss act by itself. Others disable it
 * first and call its methods directly, so that its own update does not interfere with the result.
 * The side it faces is held in the sign of its z scale, with -1 toward +x and 1 toward -x, and
 * both the hops and the shots depend on it.
 */
#include "hazard_world.hpp"

#include "gameplay/boss_gorlo.hpp"
#include "gameplay/gorlo_boss_projectile.hpp"
#include "gameplay/hazard_animation.hpp"

#include "engine/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace hazardtest {
namespace {

class BossGorloTest : public HazardWorld {
protected:
    // The Gorlo boss of chapter 1's boss level, placed a second after the start.
    BossGorlo* SpawnedBoss(engine::Vector3 playerAt) {
        BuildScene(playerAt);
        Play(1, 2);
        // The result is null if no boss appears within 1.5 seconds, and also if the boss that
        // appears is of another type.
        if (!RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f)) {
            return nullptr;
        }
        return dynamic_cast<BossGorlo*>(Spawner().currentBoss.Get());
    }

    // The boss shots that `act` put in flight.
    template <class Act>
    std::vector<GorloBossProjectile*> Fired(Act act) {
        std::set<GorloBossProjectile*> before;
        for (GorloBossProjectile* shot : Active<GorloBossProjectile>()) {
            before.insert(shot);
        }
        // No frame runs around this call, so only shots that act launches at once are found. They
        // are still at their starting points when the caller looks at them.
        act();
        std::vector<GorloBossProjectile*> fresh;
        for (GorloBossProjectile* shot : Active<GorloBossProjectile>()) {
            if (before.count(shot) == 0) {
                fresh.push_back(shot);
            }
        }
        return fresh;
    }

    // Makes a bare object that has nothing but a position, which is enough for the choice of a
    // jump target.
    engine::Transform& Marker(engine::Vector3 at) {
        engine::SceneObject* o = engine::SceneObject::Create("Platform");
        o->transform().SetPosition(at);
        return o->transform();
    }
};

TEST_F(BossGorloTest, StandsAtItsSpawnPointFacingTheRoomWithTheRoomsPlatforms) {
    BossGorlo* boss = SpawnedBoss(PLAYER_AWAY);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetHp(), 10);
    EXPECT_EQ(boss->platforms.size(), Spawner().GetBossGorloPlatform().size());
    EXPECT_EQ(boss->currentPlatform.Get(), Spawner().GetBossGorloStartPlatform());
    EXPECT_EQ(boss->transform().position(), room.map->GetBossSpawnPoint(BossType::Boss_Gorlo)->position());
    EXPECT_NEAR(boss->transform().forward().x, -1.0f, 1e-4f);
}

TEST_F(BossGorloTest, TheJumpCheckChoosesTheNearestPlatformOnThePlayersSide) {
    BossGorlo* boss = SpawnedBoss(PLAYER_AWAY);
    ASSERT_NE(boss, nullptr);
    // Still, so the frames below run no check of their own.
    boss->SetEnabled(false);
    // Boss and current platform share the origin, so each marker's coordinates are also its offset
    // from both.
    boss->transform().SetPosition(engine::Vector3::zero());
    engine::Transform& current = Marker({0.0f, 0.0f, 0.0f});
    engine::Transform& a = Marker({2.0f, 3.0f, 0.0f});
    engine::Transform& b = Marker({4.0f, 1.0f, 0.0f});
    engine::Transform& c = Marker({-2.0f, 3.0f, 0.0f});
    engine::Transform& d = Marker({1.0f, -2.0f, 0.0f});
    // Both lie at the square root of 13, about 3.61 units, so only their order in the list can
    // decide between them.
    engine::Transform& f = Marker({3.0f, 2.0f, 0.0f}); // as far from the current platform as a
    // About 1414 units away, well past the limit.
    engine::Transform& far = Marker({1000.0f, 1000.0f, 0.0f});
    boss->currentPlatform = &current;
    struct Case {
        const char* what;
        engine::Vector3 player;
        std::vector<engine::Transform*> platforms;
        engine::Transform* expected;
    };
    // In the first case d is nearest at about 2.24 units but lies below, and c is as near as a but
    // on the left. That leaves a at 3.61 and b at 4.12, so a wins. In the level case d is again
    // nearer but below, so b is chosen.
    const Case cases[] = {
        {"up and right", {5.0f, 6.0f, 0.0f}, {&b, &a, &c, &d}, &a},
        {"up and left", {-5.0f, 6.0f, 0.0f}, {&a, &b, &c, &d}, &c},
        {"level counts as above", {5.0f, 0.0f, 0.0f}, {&d, &b}, &b},
        {"down and right", {5.0f, -3.0f, 0.0f}, {&a, &b, &c, &d}, &d},
        {"down and left: no platform there", {-5.0f, -3.0f, 0.0f}, {&a, &b, &c, &d}, nullptr},
        {"the first of equal distances", {5.0f, 6.0f, 0.0f}, {&f, &a}, &f},
        {"999 units or more away: never", {5.0f, 6.0f, 0.0f}, {&far}, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        playerObject->transform().SetPosition(k.player);
        // The order is kept as written in the case, since the first of two equally near platforms
        // must win.
        boss->platforms.assign(k.platforms.begin(), k.platforms.end());
        EXPECT_EQ(boss->ChooseJumpTarget(), k.expected);
    }
}

TEST_F(BossGorloTest, HopsOneAndAHalfUpToAHigherPlatformAndThreeDown) {
    BossGorlo* boss = SpawnedBoss({-5.0f, 14.0f, 0.0f});
    ASSERT_NE(boss, nullptr);
    engine::Animator& animator = *boss->animator;

    // Measures one hop: the highest rise above the straight line, and where it lands.
    auto hop = [&](engine::Vector3 from, engine::Vector3 landing) {
        float rise = 0.0f;
        bool sawJumpFlag = false;
        const bool landed = RunUntil(
            [&] {
                const engine::Vector3 p = boss->transform().position();
                // Progress is measured along x and works in both directions, but the two ends must
                // differ in x. Going from 3.5 to 0, the boss at 1.75 is halfway, and the straight
                // line from -0.5 to 2.5 is at 1.0 there.
                const float progress = (p.x - from.x) / (landing.x - from.x);
                rise = std::max(rise, p.y - (from.y + (landing.y - from.y) * progress));
                // The field and the animator's flag must be set in the same frame at least once
                // during the hop.
                sawJumpFlag = sawJumpFlag || (boss->isJump && animator.GetBool(HazardAnimation::JUMP));
                return !boss->isJump;
            },
            BossGorlo::JUMP_SECONDS + 0.2f);
        EXPECT_TRUE(landed);
        EXPECT_TRUE(sawJumpFlag);
        EXPECT_FALSE(animator.GetBool(HazardAnimation::JUMP));
        EXPECT_EQ(boss->transform().position(), landing);
        return rise;
    };

    // The first check comes once the game time passes the template's
    // durationFollow: up and left to the centre platform.
    ASSERT_TRUE(RunUntil([&] { return boss->isJump; }, 2.0f));
    // The current platform is already the destination once the jump has begun, not the one being
    // left.
    const engine::Transform* centre = boss->currentPlatform.Get();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->position(), engine::Vector3(0.0f, 2.5f, 0.0f));
    EXPECT_EQ(boss->transform().localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    // The rise is sampled once a frame and can miss the very top of the arc, hence the tolerance.
    EXPECT_NEAR(hop({3.5f, -0.5f, 0.0f}, {0.0f, 2.5f, BossGorlo::LANDING_Z}), BossGorlo::JUMP_UP_HEIGHT, 0.05f);

    // Down and right next time: back to the low right platform, a higher hop.
    playerObject->transform().SetPosition({5.0f, -3.0f, 0.0f});
    // The player is now below and to the right, but the boss reacts only at its next check, so the
    // wait covers a full interval.
    ASSERT_TRUE(RunUntil([&] { return boss->isJump; }, BossGorlo::JUMP_CHECK_INTERVAL + 0.1f));
    EXPECT_EQ(boss->currentPlatform->position(), engine::Vector3(3.5f, -0.5f, 0.0f));
    EXPECT_EQ(boss->transform().localScale(), engine::Vector3(1.0f, 1.0f, -1.0f));
    EXPECT_NEAR(hop({0.0f, 2.5f, BossGorlo::LANDING_Z}, {3.5f, -0.5f, BossGorlo::LANDING_Z}), BossGorlo::JUMP_DOWN_HEIGHT, 0.05f);
}

TEST_F(BossGorloTest, WithNoPlatformOnThePlayersSideItStays) {
    // Up and right of a boss already at the right edge.
    BossGorlo* boss = SpawnedBoss({6.0f, 14.0f, 0.0f});
    ASSERT_NE(boss, nullptr);
    const engine::Vector3 at = boss->transform().position();
    // In the hopping test the first check comes within two seconds, so four seconds of standing
    // still include it.
    Seconds(4.0f);
    EXPECT_FALSE(boss->isJump);
    EXPECT_EQ(boss->transform().position(), at);
}

TEST_F(BossGorloTest, TheFanAimsToTheSideTheBossFaces) {
    BossGorlo* boss = SpawnedBoss(PLAYER_AWAY);
    ASSERT_NE(boss, nullptr);
    boss->SetEnabled(false);
    // About 0.707, the sine and cosine of 45 degrees. The outer shots split their direction evenly
    // between x and y.
    const float d = std::sqrt(0.5f);
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        boss->transform().SetLocalScale({1.0f, 1.0f, side});
        // The shots of the first round are still in flight in the second, and Fired leaves them
        // out, so the count is three each time.
        std::vector<GorloBossProjectile*> shots = Fired([&] { boss->CauseDamage(); });
        ASSERT_EQ(shots.size(), 3u);
        // Rising, level and falling, toward +x for a scale of -1.
        std::sort(shots.begin(), shots.end(), [](GorloBossProjectile* a, GorloBossProjectile* b) {
            return a->transform().forward().y > b->transform().forward().y;
        });
        // A side of -1 gives +1 here: the level shot then has a forward x of 1 and the outer two
        // have 0.707.
        const float towardX = -side;
        const float rises[] = {d, 0.0f, -d};
        for (size_t i = 0; i < 3; ++i) {
            const engine::Transform& t = shots[i]->transform();
            EXPECT_NEAR(t.forward().x, towardX * (i == 1 ? 1.0f : d), 1e-4f) << i;
            EXPECT_NEAR(t.forward().y, rises[i], 1e-4f) << i;
            EXPECT_NEAR(t.position().z, 0.0f, 1e-6f);
            EXPECT_NEAR(t.position().x, boss->bulletPoint->position().x, 1e-5f);
        }
    }
}

TEST_F(BossGorloTest, AnAttackDueInTheAirWaitsForTheLanding) {
    BossGorlo* boss = SpawnedBoss({-5.0f, 14.0f, 0.0f});
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(RunUntil([&] { return boss->isJump; }, 2.0f));
    // The attack comes due within the next few frames, while the boss is still in the air. After
    // ten frames it must not have begun.
    boss->attackDuration = 0.05f;
    Frames(10);
    EXPECT_FALSE(boss->isAttack);
    ASSERT_TRUE(RunUntil([&] { return !boss->isJump; }, 1.0f));
    // The waiting attack starts in the first frame after the landing, and its countdown is set
    // back to the full interval at the start, not at the end.
    Frames(1);
    EXPECT_TRUE(boss->isAttack);
    EXPECT_FLOAT_EQ(boss->attackDuration, BossGorlo::ATTACK_INTERVAL);
    // The fan leaves with the clip, and the attack ends with it.
    ASSERT_TRUE(RunUntil([this] { return Active<GorloBossProjectile>().size() == 3; }, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return !boss->isAttack; }, 1.0f));
}

TEST_F(BossGorloTest, TouchingTheBossCostsAHeartAndItsShotsStopOnGround) {
    BossGorlo* boss = SpawnedBoss(PLAYER_AWAY);
    ASSERT_NE(boss, nullptr);
    // Where it stands: it has nowhere to jump to from there.
    playerObject->transform().SetPosition(boss->transform().position());
    Frames(3);
    // The contact lasts for several frames and yet costs one heart, not one for each frame.
    EXPECT_EQ(Controller().playerHp, GameController::START_HP - 1);

    // Moved out of the way so that the shots fly on until the room stops them.
    playerObject->transform().SetPosition(PLAYER_AWAY);
    boss->SetEnabled(false);
    boss->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    const std::vector<GorloBossProjectile*> shots = Fired([&] { boss->CauseDamage(); });
    ASSERT_EQ(shots.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return Active<GorloBossProjectile>().empty(); }, 4.0f));
    for (GorloBossProjectile* shot : shots) {
        // The shots head toward -x. They have gone inactive by now but keep their last positions,
        // which shows that they stopped before -6.5.
        EXPECT_GT(shot->transform().position().x, -6.5f);
    }
}

TEST_F(BossGorloTest, OnceTheLevelIsOverItsShotsHurtNoOneButStillGoBackOnGround) {
    BossGorlo* boss = SpawnedBoss(PLAYER_AWAY);
    ASSERT_NE(boss, nullptr);
    boss->SetEnabled(false);
    // Level, straight through the player toward the left wall.
    boss->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    std::vector<GorloBossProjectile*> shots = Fired([&] { boss->CauseDamage(); });
    ASSERT_EQ(shots.size(), 3u);
    // The level shot is the one whose forward direction has almost no y part. The other two rise
    // and fall at 45 degrees.
    GorloBossProjectile* level = *std::find_if(shots.begin(), shots.end(), [](GorloBossProjectile* shot) {
        return std::fabs(shot->transform().forward().y) < 1e-3f;
    });
    const engine::Vector3 from = level->transform().position();
    playerObject->transform().SetPosition({0.0f, from.y - 0.6f, 0.0f});
    // Set after the shots were fired, so they are in flight when the level ends.
    Controller().isEndGame = true;
    ASSERT_TRUE(RunUntil([&] { return !level->gameObject().activeInHierarchy(); }, 3.0f));
    EXPECT_EQ(Controller().playerHp, GameController::START_HP);
    // The shot ended well to the left of the player at x 0, so it went past without being used up
    // and without taking a heart.
    EXPECT_LT(level->transform().position().x, -5.0f);
}

} // namespace
} // namespace hazardtest
