#include "hazard_world.hpp"

#include "content/boss_templates.hpp"

#include "gameplay/bird_boss.hpp"
#include "gameplay/skree_drop.hpp"

#include "engine/resources.hpp"

#include <algorithm>
#include <cmath>

namespace hazardtest {
namespace {

class BirdBossTest : public HazardWorld {
protected:
    BirdBoss* SpawnedBoss() {
        BuildScene();
        Play(2, 1);
        if (!RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f)) {
            return nullptr;
        }
        return dynamic_cast<BirdBoss*>(Spawner().currentBoss.Get());
    }

    const engine::Transform& BirdPoint(size_t i) { return *Spawner().GetBirdBossPoint()[i]; }
};

TEST_F(BirdBossTest, DropsAreLaidOutInTheMiddleOfEvenShares) {
    BuildScene();
    engine::SceneObject* copy =
        engine::Instantiate(*engine::Resources::LoadTemplate(BossTemplates::BossName(BossType::Boss_SkreeBird)));
    BirdBoss& bird = *copy->GetComponent<BirdBoss>();
    engine::SceneObject* left = engine::SceneObject::Create("Left");
    engine::SceneObject* right = engine::SceneObject::Create("Right");
    left->transform().SetPosition({-10.0f, 0.0f, 0.0f});
    right->transform().SetPosition({10.0f, 0.0f, 0.0f});
    bird.leftPointSpawn = &left->transform();
    bird.rightPointSpawn = &right->transform();
    bird.yPos = 12.0f;
    bird.atkProgress = 3;

    struct Case {
        int count;
        bool leftToRight;
        std::vector<float> xs;
    };
    const float third = 20.0f / 6.0f;
    const Case cases[] = {
        {5, true, {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f}},
        {5, false, {8.0f, 4.0f, 0.0f, -4.0f, -8.0f}},
        {6, true, {-10.0f + third * 0.5f, -10.0f + third * 1.5f, -10.0f + third * 2.5f, -10.0f + third * 3.5f,
                   -10.0f + third * 4.5f, -10.0f + third * 5.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * (c.leftToRight ? 1 : -1));
        bird.LayoutDrops(c.count, c.leftToRight);
        ASSERT_EQ(bird.attackPoints.size(), c.xs.size());
        EXPECT_EQ(bird.atkProgress, 0);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(bird.attackPoints[i].x, c.xs[i], 1e-5f) << i;
            EXPECT_EQ(bird.attackPoints[i].y, 12.0f);
            EXPECT_EQ(bird.attackPoints[i].z, 0.0f);
        }
    }
}

TEST_F(BirdBossTest, PausesRisesSweepsDroppingOnEachMarkAndDescends) {
    BirdBoss* bird = SpawnedBoss();
    ASSERT_NE(bird, nullptr);
    const float idleY = BirdPoint(3).position().y;
    const float topY = BirdPoint(2).position().y;
    EXPECT_EQ(bird->transform().position(), BirdPoint(3).position());
    EXPECT_EQ(bird->yPos, BirdPoint(0).position().y);

    // Four seconds at the idle point, then a one-second rise.
    Seconds(3.9f);
    EXPECT_EQ(bird->transform().position().y, idleY);
    ASSERT_TRUE(RunUntil([&] { return !bird->attackPoints.empty(); }, 1.3f));

    // The sweep: from one side point to the other, marks on every drop point.
    const size_t n = bird->attackPoints.size();
    ASSERT_TRUE(n == 5 || n == 6);
    EXPECT_EQ(static_cast<int>(n), ActiveCopies("Effect/DangerousBoss"));
    const bool leftToRight = bird->toPos == BirdPoint(1).position();
    EXPECT_EQ(bird->startPos, BirdPoint(leftToRight ? 0 : 1).position());
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(bird->effects[i]->transform().position().x, bird->attackPoints[i].x, 1e-5f);
        EXPECT_NEAR(bird->effects[i]->transform().position().z, BirdBoss::MARK_Z_OFFSET, 1e-5f);
        if (i > 0) {
            EXPECT_EQ(bird->attackPoints[i].x > bird->attackPoints[i - 1].x, leftToRight);
        }
    }

    // Drops splat on the platforms below and are soon reused, so a drop is
    // new whenever it was not in flight the frame before.
    std::vector<float> dropXs;
    std::set<SkreeDrop*> falling;
    ASSERT_TRUE(RunUntil(
        [&] {
            std::set<SkreeDrop*> now;
            for (SkreeDrop* drop : Active<SkreeDrop>()) {
                now.insert(drop);
                if (falling.count(drop) == 0) {
                    dropXs.push_back(drop->transform().position().x);
                    EXPECT_EQ(drop->transform().localScale(), engine::Vector3(1.2f, 1.2f, 1.2f));
                    EXPECT_EQ(drop->transform().position().z, 0.0f);
                    EXPECT_EQ(drop->trap.Get(), nullptr);
                    // Its mark has gone with it, the later ones stay.
                    EXPECT_EQ(ActiveCopies("Effect/DangerousBoss"), static_cast<int>(n - dropXs.size()));
                }
            }
            falling = now;
            return dropXs.size() == n;
        },
        bird->speed + 0.2f));
    ASSERT_EQ(dropXs.size(), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_LT(std::fabs(dropXs[i] - bird->attackPoints[i].x), BirdBoss::DROP_TOLERANCE) << i;
    }

    // The sweep ends at the other side; then the bird flies back to its
    // idle point in a second.
    const engine::Vector3 end = bird->toPos;
    ASSERT_TRUE(RunUntil([&] { return bird->transform().position() == end; }, bird->speed));
    ASSERT_TRUE(RunUntil([&] { return bird->transform().position() == BirdPoint(3).position(); }, 1.1f));
    EXPECT_EQ(bird->transform().position().y, idleY);
    EXPECT_LE(idleY, topY);
    EXPECT_EQ(ActiveCopies("Effect/DangerousBoss"), 0);
}

TEST_F(BirdBossTest, ItFliesBetweenItsPointsAndItsDropsReachTheWholeRoom) {
    // The drops must get past the high platforms (down to the floor when
    // nothing is in the way), and the bird must never jump from one point
    // to another.
    BirdBoss* bird = SpawnedBoss();
    ASSERT_NE(bird, nullptr);
    engine::Vector3 last = bird->transform().position();
    float longestStep = 0.0f;
    float lowestDrop = 100.0f;
    const float seconds = BirdBoss::PAUSE_SECONDS + BirdBoss::RISE_SECONDS + bird->speed + 3.0f;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        Frames(1);
        const engine::Vector3 now = bird->transform().position();
        longestStep = std::max(longestStep, engine::Vector3::Distance(now, last));
        last = now;
        for (SkreeDrop* drop : Active<SkreeDrop>()) {
            lowestDrop = std::min(lowestDrop, drop->transform().position().y);
        }
    }
    // A sweep of ten units in a few seconds moves well under half a unit a frame.
    EXPECT_LT(longestStep, 0.5f) << "the bird jumped";
    EXPECT_LT(lowestDrop, -2.5f) << "no drop came near the floor";
}

TEST_F(BirdBossTest, ASkreeBirdsDropStillSplatsOnTheFirstPlatform) {
    // The pass-through is the boss's: a diving bird's drop stops on top of
    // the platform it meets, solid for the character or not.
    BuildScene();
    Projectile* drop = Pool().SpawnProjectile(TrapType::SkreeBird);
    ASSERT_NE(drop, nullptr);
    Trap* owner = Pool().SpawnTrap(TrapType::SkreeBird);
    ASSERT_NE(owner, nullptr);
    owner->transform().SetPosition({3.5f, 30.0f, 0.0f});
    drop->SetInfo(owner, TrapType::SkreeBird);
    drop->transform().SetPositionAndRotation({3.5f, 7.0f, 0.0f}, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // PlatformMidRight's top is at 5.5 and it is not under the character.
    ASSERT_TRUE(RunUntil([&] { return !drop->gameObject().activeInHierarchy(); }, 3.0f));
    EXPECT_GT(drop->transform().position().y, 4.5f);
}

TEST_F(BirdBossTest, RemovedMidSweepItTakesItsMarksAlong) {
    BirdBoss* bird = SpawnedBoss();
    ASSERT_NE(bird, nullptr);
    ASSERT_TRUE(RunUntil([&] { return bird->atkProgress == 2; }, 8.0f));
    ASSERT_GT(ActiveCopies("Effect/DangerousBoss"), 0);
    Controller().WinGame();
    EXPECT_EQ(ActiveCopies("Effect/DangerousBoss"), 0);
    EXPECT_FALSE(Spawner().currentBoss);
    // Its sweep tween went with it.
    Seconds(4.0f);
    EXPECT_TRUE(Active<SkreeDrop>().empty());
}

} // namespace
} // namespace hazardtest
