/*
 * Checks where and when the chapter 3 boss throws its bombs. Each test places the player to one
 * side, starts the level and waits for the boss, then uses NextThrow to step frames until a pair
 * of bombs appears. The aim test compares the boss's turn and the bombs' courses with the expected
 * angles, and the last test measures the time between two throws.
 */
#include "hazard_world.hpp"

#include "gameplay/bomb.hpp"
#include "gameplay/boss_gorlina.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace hazardtest {
namespace {

class BossGorlinaTest : public HazardWorld {
protected:
    BossGorlina* SpawnedBoss(engine::Vector3 playerAt) {
        BuildScene(playerAt);
        Play(3, 1);
        if (!RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f)) {
            return nullptr;
        }
        return dynamic_cast<BossGorlina*>(Spawner().currentBoss.Get());
    }

    // The bombs thrown by the next attack. Bombs that exploded are soon
    // thrown again, so a bomb is new whenever it was not in flight the frame
    // before.
    std::vector<Bomb*> NextThrow(float maxSeconds) {
        std::set<Bomb*> flying;
        // Bombs already in the air when the wait begins belong to an earlier throw and must not
        // count.
        for (Bomb* bomb : Active<Bomb>()) {
            flying.insert(bomb);
        }
        std::vector<Bomb*> thrown;
        RunUntil(
            [&] {
                std::set<Bomb*> now;
                for (Bomb* bomb : Active<Bomb>()) {
                    now.insert(bomb);
                    if (flying.count(bomb) == 0) {
                        thrown.push_back(bomb);
                    }
                }
                // The set is replaced, not added to, so a bomb that left the air and is thrown
                // again later counts as new.
                flying = now;
                // If the time runs out first, the list comes back with fewer than two bombs, so
                // callers check its size before using it.
                return thrown.size() >= 2;
            },
            maxSeconds);
        return thrown;
    }
};

struct BossGorlinaAimTestCase {
    const char* side;
    engine::Vector3 player;
    float scaleZSign;
    float pitch1;
    float pitch2;
};
const BossGorlinaAimTestCase BossGorlinaAimTestCases[] = {
    {"right", {5.5f, 40.0f, 0.0f}, -1.0f, -150.0f, -120.0f},
    {"left", {-5.5f, 40.0f, 0.0f}, 1.0f, 30.0f, 60.0f},
};

class BossGorlinaAimTest : public BossGorlinaTest,
                           public ::testing::WithParamInterface<BossGorlinaAimTestCase> {};

TEST_P(BossGorlinaAimTest, TurnsTowardThePlayerAndThrowsAtItsTwoAngles) {
    const BossGorlinaAimTestCase& c = GetParam();
    SCOPED_TRACE(c.side);
    BossGorlina* boss = SpawnedBoss(c.player);
    ASSERT_NE(boss, nullptr);
    const std::vector<Bomb*> bombs = NextThrow(BossGorlina::FIRST_ATTACK_TIME + 1.0f);
    ASSERT_EQ(bombs.size(), 2u);
    // Only the sign of the z scale tells which way the boss is turned, so its size is left out of
    // the comparison.
    EXPECT_EQ(std::copysign(1.0f, boss->transform().localScale().z), c.scaleZSign);
    for (const auto& [aim, pitch] :
         {std::pair{boss->bombRotation1.Get(), c.pitch1}, std::pair{boss->bombRotation2.Get(), c.pitch2}}) {
        const engine::Quaternion expected = engine::Quaternion::Euler(pitch, 0.0f, 0.0f);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1 and its absolute value is compared.
        EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(aim->localRotation(), expected)), 1.0f, 1e-5f) << pitch;
    }
    // The boss faces -x (yaw -90), so the two throws leave at these courses.
    const engine::Quaternion facing = engine::Quaternion::Euler(0.0f, -90.0f, 0.0f);
    // For a pitch of -150 the course comes to about (0.87, 0.5, 0), and for -120 to about (0.5,
    // 0.87, 0). Both lead toward +x, where the player of the right-hand case stands.
    std::vector<engine::Vector3> expected = {
        facing * engine::Quaternion::Euler(c.pitch1, 0.0f, 0.0f) * engine::Vector3::forward(),
        facing * engine::Quaternion::Euler(c.pitch2, 0.0f, 0.0f) * engine::Vector3::forward()};
    for (const engine::Vector3& course : expected) {
        EXPECT_EQ(course.x > 0.0f, c.scaleZSign < 0.0f);
        // Each course is looked for among all the bombs, so the order in which the two were thrown
        // does not matter.
        const bool thrown = std::any_of(bombs.begin(), bombs.end(), [&](Bomb* bomb) {
            return engine::Vector3::Distance(bomb->transform().forward(), course) < 1e-3f &&
                   bomb->trap.Get() == nullptr;
        });
        EXPECT_TRUE(thrown) << course.x << ", " << course.y;
    }
    for (Bomb* bomb : bombs) {
        EXPECT_EQ(bomb->transform().position().z, 0.0f);
        // NextThrow returns in the frame the bombs are first seen, so they are still at the x of
        // the point they left from.
        EXPECT_NEAR(bomb->transform().position().x, boss->bombPoint->position().x, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BossGorlinaAimTest, ::testing::ValuesIn(BossGorlinaAimTestCases));

TEST_F(BossGorlinaTest, AttacksEveryDurationSeconds) {
    BossGorlina* boss = SpawnedBoss({5.5f, 40.0f, 0.0f});
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(NextThrow(BossGorlina::FIRST_ATTACK_TIME + 1.0f).size(), 2u);
    // Taken in the frame that first shows the bombs. Both readings fall on whole frames, hence the
    // tolerance of two frames below.
    const double first = engine::Time::time;
    ASSERT_EQ(NextThrow(boss->duration + 1.0f).size(), 2u);
    EXPECT_NEAR(engine::Time::time - first, boss->duration, 2.0 * FRAME);
}

} // namespace
} // namespace hazardtest
