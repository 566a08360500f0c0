/*
 * Follows the bullet that a booster fires at the boss, from launch to its return to the pool. The
 * tests start the boss level, wait for the boss, fire through the spawner and then step frames
 * while watching the bullet, the boss's health and the explosion effect. They cover a hit, a level
 * that ends during the flight and a bullet with no target.
 */
#include "hazard_world.hpp"

#include "gameplay/booster_bullet.hpp"
#include "gameplay/boss.hpp"

#include "content/effect_templates.hpp"

#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "engine/resources.hpp"

#include <algorithm>

namespace hazardtest {
namespace {

class BoosterBulletTest : public HazardWorld {
protected:
    // Chapter 1's boss level with its boss placed.
    Boss* BossLevel() {
        BuildScene();
        Play(1, 2);
        // The boss appears some time after the level starts, so frames run until it does. A null
        // result means it did not come within 1.5 seconds, and callers must check for that.
        if (!RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f)) {
            return nullptr;
        }
        return Spawner().currentBoss.Get();
    }

    BoosterBullet* LastBullet() {
        std::vector<BoosterBullet*> bullets = Active<BoosterBullet>();
        // Gives the last bullet in the active list, which is the one just fired when no other is
        // in flight.
        return bullets.empty() ? nullptr : bullets.back();
    }

    Zelmar::Core::Runtime::Pool::FastPool& BulletPool() {
        return *Zelmar::Core::Runtime::Pool::FastPoolManager::GetPool(
            engine::Resources::LoadTemplate(EffectTemplates::NameOf(GameEffectType::BoosterBullet)));
    }
};

TEST_F(BoosterBulletTest, ArrivingWithinATenthItDealsOneDamageAndGoesBackToItsPool) {
    Boss* boss = BossLevel();
    ASSERT_NE(boss, nullptr);
    Spawner().AttackBoss({-4.0f, 8.0f, 0.0f});
    BoosterBullet* bullet = LastBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->target.Get(), boss);
    // Counted while the bullet is out of the pool, so its return must raise the number by exactly
    // one.
    const int cached = BulletPool().Cached();

    float closest = 1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Distance and health are sampled only in frames where the bullet is still flying. The
            // frame in which it goes inactive is the one that may take the boss from 10 to 9.
            if (bullet->gameObject().activeInHierarchy()) {
                closest = std::min(closest, engine::Vector3::Distance(bullet->transform().position(),
                                                                      boss->attackPoint->position()));
                EXPECT_EQ(boss->GetHp(), 10);
            }
            return !bullet->gameObject().activeInHierarchy();
        },
        3.0f));
    EXPECT_EQ(boss->GetHp(), 9);
    EXPECT_FALSE(bullet->target);
    EXPECT_EQ(BulletPool().Cached(), cached + 1);
    EXPECT_EQ(ActiveCopies("Effect/BoosterBulletExplosion"), 1);
    // It never hovered near the point without striking.
    EXPECT_GE(closest, BoosterBullet::HIT_DISTANCE);
}

struct BoosterBulletLevelEndTestCase {
    const char* how;
    bool byEvent;
};

class BoosterBulletLevelEndTest : public BoosterBulletTest,
                                  public ::testing::WithParamInterface<BoosterBulletLevelEndTestCase> {};

TEST_P(BoosterBulletLevelEndTest, ABulletAliveWhenTheLevelEndsGoesBackWithoutDamage) {
    const BoosterBulletLevelEndTestCase& c = GetParam();
    SCOPED_TRACE(c.how);
    Boss* boss = BossLevel();
    ASSERT_NE(boss, nullptr);
    Spawner().AttackBoss({-4.0f, 14.0f, 0.0f});
    BoosterBullet* bullet = LastBullet();
    ASSERT_NE(bullet, nullptr);
    // After five frames the bullet must still be on its way, or the level's end would have nothing
    // to interrupt.
    Frames(5);
    ASSERT_TRUE(bullet->gameObject().activeInHierarchy());
    // The end event removes the boss, so a raw pointer could not be asked afterwards whether it
    // still exists. The Ref turns false instead.
    engine::Ref<Boss> kept(boss);
    if (c.byEvent) {
        Manager().EndTimePlay();
        EXPECT_FALSE(bullet->gameObject().activeInHierarchy());
        EXPECT_FALSE(kept);
    } else {
        // Only the flag is set here, with no event sent. The bullet has to notice it in its own
        // next frame, and the boss stays in place with full health.
        Controller().isEndGame = true;
        Frames(1);
        EXPECT_FALSE(bullet->gameObject().activeInHierarchy());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->GetHp(), 10);
    }
    // Two more seconds give a late strike time to show itself as an explosion.
    Seconds(2.0f);
    EXPECT_EQ(ActiveCopies("Effect/BoosterBulletExplosion"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoosterBulletLevelEndTest,
                         ::testing::Values(BoosterBulletLevelEndTestCase{"by the end event", true},
                                           BoosterBulletLevelEndTestCase{"seeing the level over", false}));

TEST_F(BoosterBulletTest, ABulletWithoutATargetStaysPut) {
    BuildScene();
    engine::SceneObject* shot = Pool().SpawnGameEffect(GameEffectType::BoosterBullet, {1.0f, 2.0f, 0.0f},
                                                       engine::Quaternion::identity());
    ASSERT_NE(shot, nullptr);
    BoosterBullet* bullet = shot->GetComponent<BoosterBullet>();
    ASSERT_NE(bullet, nullptr);
    // With a null target the bullet neither moves nor goes back to the pool, even after a second.
    bullet->SetInfo(nullptr);
    Seconds(1.0f);
    EXPECT_TRUE(shot->activeInHierarchy());
    EXPECT_EQ(shot->transform().position(), engine::Vector3(1.0f, 2.0f, 0.0f));
}

} // namespace
} // namespace hazardtest
