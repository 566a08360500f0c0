/*
 * Plays boss levels in the HazardWorld fixture and follows a boss's hit points through shots,
 * victory and revival. StartBossLevel has to come first, because it waits until the spawner holds
 * a boss; shots then travel as BoosterBullet objects, so hit points are read after the world has
 * run until none is active. The first test ties the hit points to the bar's text and the win
 * event. The parameterised one wounds a boss, loses the level, revives it and compares the new
 * boss with the old.
 */
#include "hazard_world.hpp"

#include "gameplay/bird_boss.hpp"
#include "gameplay/booster_bullet.hpp"
#include "gameplay/boss.hpp"
#include "gameplay/boss_gorlina.hpp"
#include "gameplay/boss_gorlo.hpp"

#include "screens/main_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace hazardtest {
namespace {

class BossLevelTest : public HazardWorld {
protected:
    // Plays the chapter's boss level (its last) until its boss is placed.
    Boss* StartBossLevel(int chapter) {
        Play(chapter, static_cast<int>(levels->levels[chapter].size()) - 1);
        // The boss is not there as soon as play begins, so the wait has a limit; the null return
        // lets a caller stop at its own ASSERT_NE before it uses the pointer.
        if (!RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f)) {
            return nullptr;
        }
        return Spawner().currentBoss.Get();
    }

    // Fires `count` shots from the left of the room and lets them land.
    void Shoot(int count) {
        for (int i = 0; i < count; ++i) {
            Spawner().AttackBoss({-5.0f, 14.0f, 0.0f});
        }
        // The wait's result is not passed on, so a caller has to check the hit points itself, as
        // the revive test does with its expected 4.
        RunUntil([this] { return Active<BoosterBullet>().empty(); }, 4.0f);
    }
};

TEST_F(BossLevelTest, TenHitPointsAreWonByExactlyTenShotsCountedDownOnTheBar) {
    BuildScene();
    // The heads-up display's boss bar.
    engine::SceneObject* hud = engine::SceneObject::Create("MainPanel");
    MainPanel& panel = hud->AddComponent<MainPanel>();
    engine::SceneObject* label = engine::SceneObject::CreateWith<engine::RectTransform>("HpBossTxt", &hud->transform());
    panel.hpBossTxt = &label->AddComponent<engine::Text>();
    // Registered before the level starts, since the label must already read 10 when StartBossLevel
    // returns.
    UIMainManager::Instance().mainPanel = &panel;

    Boss* boss = StartBossLevel(1);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->GetHp(), 10);
    EXPECT_EQ(panel.hpBossTxt->text(), "10");
    // The raw pointer cannot tell when the boss is gone, but the Ref turns false, so it is tested
    // before each use of boss in the loop.
    engine::Ref<Boss> alive(boss);
    // Nine shots leave 10 - 9 = 1 hit point, so the boss is still there and no win has been sent.
    // Each shot lands before the next is fired, which lets the bar be compared at each step.
    for (int shot = 1; shot <= 9; ++shot) {
        Spawner().AttackBoss({-5.0f, 14.0f, 0.0f});
        ASSERT_TRUE(RunUntil([this] { return Active<BoosterBullet>().empty(); }, 4.0f));
        ASSERT_TRUE(alive);
        EXPECT_EQ(boss->GetHp(), 10 - shot);
        EXPECT_EQ(panel.hpBossTxt->text(), std::to_string(10 - shot));
        EXPECT_EQ(Spawner().GetBossHp(), 10 - shot);
    }
    EXPECT_EQ(Count("WinGameEvent"), 0);

    // Two shots arrive together: the first wins, the win takes the second.
    Spawner().AttackBoss({-5.0f, 14.0f, 0.0f});
    Spawner().AttackBoss({-5.0f, 14.0f, 0.0f});
    ASSERT_TRUE(RunUntil([this] { return Count("WinGameEvent") > 0; }, 4.0f));
    EXPECT_EQ(Count("WinGameEvent"), 1);
    EXPECT_EQ(panel.hpBossTxt->text(), "0");
    EXPECT_FALSE(alive);
    EXPECT_EQ(Spawner().GetBossHp(), 0);
    EXPECT_TRUE(Active<BoosterBullet>().empty());
    // Another second of play would let a leftover shot land; the count staying at 1 shows that the
    // win is not sent twice.
    Seconds(1.0f);
    EXPECT_EQ(Count("WinGameEvent"), 1);
}

// The kind labels the trace and selects the spawn point; the type comparison uses the boss
// actually met, not this field.
struct BossLevelReviveTestCase {
    int chapter;
    BossType kind;
};

class BossLevelReviveTest : public BossLevelTest,
                            public ::testing::WithParamInterface<BossLevelReviveTestCase> {};

TEST_P(BossLevelReviveTest, ARevivedLevelBringsBackTheSameBossWithTheHitPointsItHadLeft) {
    const BossLevelReviveTestCase& c = GetParam();
    SCOPED_TRACE(ToString(c.kind));
    BuildScene();
    Boss* boss = StartBossLevel(c.chapter);
    ASSERT_NE(boss, nullptr);
    // A type_info object lives as long as the program, so this reference can still be compared
    // after the first boss has gone.
    const std::type_info& kind = typeid(*boss);
    // Ids, not addresses: the allocator may well put the new boss where
    // the old one was.
    const int32_t bossObjectId = boss->gameObject().GetInstanceID();
    Shoot(6);
    ASSERT_EQ(boss->GetHp(), 4);

    // Three hits (past the grace period each time) lose the last heart.
    for (int hit = 0; hit < GameController::START_HP; ++hit) {
        engine::WallClock::AdvanceSimulated(GameController::HIT_GRACE_SECONDS + 0.5);
        Manager().EndGame();
    }
    ASSERT_EQ(Count("ReviveEvent"), 1);
    EXPECT_EQ(bus.back().bossHp, 4);
    EXPECT_FALSE(Spawner().currentBoss);

    Controller().ChooseRevive();
    Controller().PlayerRevive();
    ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f));
    Boss* back = Spawner().currentBoss.Get();
    EXPECT_NE(back->gameObject().GetInstanceID(), bossObjectId) << "a new boss, not the old one kept";
    EXPECT_EQ(typeid(*back), kind);
    EXPECT_EQ(back->GetHp(), 4);
    if (c.kind != BossType::Boss_SkreeBird) {
        EXPECT_EQ(back->transform().position(), room.map->GetBossSpawnPoint(c.kind)->position());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BossLevelReviveTest,
                         ::testing::Values(BossLevelReviveTestCase{1, BossType::Boss_Gorlo},
                                           BossLevelReviveTestCase{2, BossType::Boss_SkreeBird},
                                           BossLevelReviveTestCase{3, BossType::Boss_Gorlina}));

} // namespace
} // namespace hazardtest
