#include "hazard_world.hpp"

#include "content/trap_templates.hpp"

#include "gameplay/bird.hpp"
#include "gameplay/boss.hpp"
#include "gameplay/gorlina.hpp"
#include "gameplay/gorlo.hpp"
#include "gameplay/krompa.hpp"
#include "gameplay/projectile.hpp"
#include "gameplay/zindle.hpp"

#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "engine/resources.hpp"

#include <string>

namespace hazardtest {
namespace {

class EndEventsTest : public HazardWorld {
protected:
    // A boss level with one trap of every kind and, in flight, a shot, a
    // bomb, a saw and a drop.
    void BusyBossLevel() {
        BuildScene();
        Play(1, 2);
        Seconds(1.1f);
        ASSERT_TRUE(Spawner().currentBoss);
        Gorlo* gorlo = Place<Gorlo>(TrapType::Gorlo, {-4.5f, 11.5f, 0.0f}, 10.0f);
        // Its first shot a second from now, so it is still crossing the room below.
        gorlo->duration = static_cast<float>(engine::Time::time) + 1.0f;
        Place<Gorlina>(TrapType::Gorlina, {-4.5f, 5.5f, 0.0f}, 9.0f);
        Place<Krompa>(TrapType::Krompa, {4.5f, 5.5f, 0.0f}, 9.0f);
        Place<Bird>(TrapType::SkreeBird, {-2.5f, 16.5f, 0.0f}, 6.0f);
        Place<Zindle>(TrapType::Zindle, {4.5f, -0.5f, 0.0f}, 8.0f);
        Seconds(2.2f);
        ASSERT_EQ(Active<Trap>().size(), 5u);
        ASSERT_GE(Active<Projectile>().size(), 4u) << "shot, bomb, saw and drop";
        ASSERT_TRUE(Spawner().currentBoss);
        ASSERT_EQ(Count("TrapDestroyEvent"), 0);
    }

    // The three ways a level ends or pauses for good, as the game raises them.
    void Raise(const std::string& event) {
        if (event == "EndGameEvent") {
            Manager().EndTimePlay();
        } else if (event == "WinGameEvent") {
            Controller().WinGame();
        } else {
            GiveHearts(1);
            Manager().EndGame();
        }
    }
};

class EndEventsEachTest : public EndEventsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EndEventsEachTest, EachEndEventRemovesEveryTrapProjectileAndTheBossAtOnce) {
    const std::string& event = GetParam();
    SCOPED_TRACE(event);
    BusyBossLevel();
    engine::Ref<Boss> boss = Spawner().currentBoss;
    const int clouds = ActiveCopies("Effect/Cloud");

    Raise(event);

    ASSERT_EQ(Count(event), 1);
    EXPECT_TRUE(Active<Trap>().empty());
    EXPECT_TRUE(Active<Projectile>().empty());
    EXPECT_FALSE(boss);
    EXPECT_EQ(Count("TrapDestroyEvent"), 5);
    // A smoke puff for every trap and for the boss.
    EXPECT_EQ(ActiveCopies("Effect/Cloud"), clouds + 6);

    // Timers and tweens went with the copies: nothing is removed twice.
    Seconds(10.0f);
    EXPECT_EQ(Count("TrapDestroyEvent"), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndEventsEachTest,
                         ::testing::Values("EndGameEvent", "WinGameEvent", "ReviveEvent"));

TEST_F(EndEventsTest, ASecondRemovalOfATrapOrProjectileDoesNothing) {
    BuildScene();
    Gorlo* gorlo = Place<Gorlo>(TrapType::Gorlo, {4.5f, 5.5f, 0.0f}, 1.0f);
    ASSERT_TRUE(RunUntil([this] { return !Active<Projectile>().empty(); }, 1.0f));
    Projectile* shot = Active<Projectile>().front();
    using Zelmar::Core::Runtime::Pool::FastPoolManager;
    auto* shotPool = FastPoolManager::GetPool(engine::Resources::LoadTemplate(TrapTemplates::ProjectileName(TrapType::Gorlo)));
    auto* trapPool = FastPoolManager::GetPool(engine::Resources::LoadTemplate(TrapTemplates::TrapName(TrapType::Gorlo)));
    ASSERT_NE(shotPool, nullptr);
    ASSERT_NE(trapPool, nullptr);
    const int shotsCached = shotPool->Cached();
    const int trapsCached = trapPool->Cached();

    shot->SelfDestroy();
    shot->SelfDestroy();
    EXPECT_EQ(shotPool->Cached(), shotsCached + 1);

    const int clouds = ActiveCopies("Effect/Cloud");
    gorlo->SelfDestroy(TrapType::Gorlo);
    gorlo->SelfDestroy(TrapType::Gorlo);
    EXPECT_EQ(trapPool->Cached(), trapsCached + 1);
    EXPECT_EQ(Count("TrapDestroyEvent"), 1);
    EXPECT_EQ(ActiveCopies("Effect/Cloud"), clouds + 1);

    // Its life timer, due within the second, stopped with it.
    Seconds(1.5f);
    EXPECT_EQ(Count("TrapDestroyEvent"), 1);
}

TEST_F(EndEventsTest, ProjectilesKeepListeningWhileCachedAndIgnoreTheEventThen) {
    BuildScene();
    GiveHearts(1);
    Place<Gorlo>(TrapType::Gorlo, {4.5f, 5.5f, 0.0f}, 10.0f);
    ASSERT_TRUE(RunUntil([this] { return !Active<Projectile>().empty(); }, 1.0f));
    Frames(1);
    Projectile* shot = Active<Projectile>().front();
    shot->SelfDestroy();
    // Cached: the revive offer finds it inactive and leaves it in its pool.
    Manager().EndGame();
    ASSERT_EQ(Count("ReviveEvent"), 1);
    EXPECT_FALSE(shot->gameObject().activeInHierarchy());
    Projectile* again = Pool().SpawnProjectile(TrapType::Gorlo);
    EXPECT_EQ(again, shot);
}

} // namespace
} // namespace hazardtest
