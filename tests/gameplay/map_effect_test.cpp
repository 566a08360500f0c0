/*
 * Checks the pooled effects, the background picture, the bird boss and the input wrapper. The
 * effect tests take objects from the pool, let time pass, and recognise a returned copy by getting
 * the same pointer again. The spawn and background tests put their own data tables into the
 * manager before the call that reads them. The PlayerAction tests need no room and build the
 * wrapper directly.
 */
#include "gameplay/effect_destroy.hpp"

#include "room_fixture.hpp"

#include "gameplay/bg_manager.hpp"
#include "gameplay/boss_data.hpp"
#include "gameplay/player_action.hpp"
#include "gameplay/sprite_collection.hpp"

#include "engine/input/input_action.hpp"
#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

using room::RoomTest;

class MapEffectTest : public RoomTest {
protected:
    // Reads the pool through the manager, so a test calls it after BuildRoom.
    const ObjectPool& Pool() { return *Manager().objectPool; }
};

TEST_F(MapEffectTest, AnEffectGoesBackToItsPoolAfterItsTime) {
    BuildRoom();
    engine::SceneObject* puff = Pool().SpawnGameEffect(GameEffectType::Cloud);
    ASSERT_NE(puff, nullptr);
    // The time is read from the copy itself and bracketed: with a duration of 2 s the checks fall
    // at 1.9 s and 2.05 s.
    const float life = puff->GetComponent<EffectDestroy>()->duration;
    Seconds(life - 0.1f);
    EXPECT_TRUE(puff->activeSelf());
    Seconds(0.15f);
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_EQ(Pool().SpawnGameEffect(GameEffectType::Cloud), puff) << "back in its own pool";
}

TEST_F(MapEffectTest, AnEffectReturnedEarlyIsNotReturnedAgainByItsOldTimer) {
    BuildRoom();
    engine::SceneObject* mark = Pool().SpawnGameEffect(GameEffectType::Dangerous);
    // Taking a duration of 2 s: the first timer would end at 2.0 s, but the copy is shown anew
    // from 1.5 s and should last until 3.5 s. The checks at 2.5 s and 3.6 s tell the two timers
    // apart.
    Seconds(1.5f);
    Pool().DestroyGameEffect(GameEffectType::Dangerous, mark);
    ASSERT_EQ(Pool().SpawnGameEffect(GameEffectType::Dangerous), mark);
    Seconds(1.0f);
    EXPECT_TRUE(mark->activeSelf()) << "its second showing runs its full time";
    Seconds(1.1f);
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(MapEffectTest, AnEffectOfKindNoneWaitsForItsUser) {
    BuildRoom();
    engine::SceneObject* pool = Pool().SpawnGameEffect(GameEffectType::BloodPool);
    Seconds(30.0f);
    EXPECT_TRUE(pool->activeSelf());
}

TEST_F(MapEffectTest, AnEffectCanBeTakenUnderAParent) {
    BuildRoom();
    engine::SceneObject* anchor = engine::SceneObject::Create("Anchor");
    // A position away from the origin shows that the effect really sits on its parent and did not
    // stay at zero.
    anchor->transform().SetPosition({1.0f, 2.0f, 3.0f});
    engine::SceneObject* effect = Pool().SpawnGameEffect(GameEffectType::Blood, &anchor->transform());
    EXPECT_EQ(effect->transform().parent(), &anchor->transform());
    EXPECT_EQ(effect->transform().position(), anchor->transform().position());
}

TEST_F(MapEffectTest, AKindWithoutATemplateIsReportedNotCrashed) {
    BuildRoom();
    EXPECT_EQ(Pool().SpawnGameEffect(GameEffectType::None), nullptr);
    // 42 lies outside the enum's named kinds and gets there only by the cast; the pool must answer
    // null instead of relying on a valid value.
    EXPECT_EQ(Pool().SpawnGameEffect(static_cast<GameEffectType>(42)), nullptr);
    EXPECT_EQ(Pool().SpawnProjectile(TrapType::Zindle), nullptr);
    EXPECT_EQ(Pool().SpawnBoss(BossType::None), nullptr);
    // Four failed requests, at least one error for each; a request may log more than one.
    EXPECT_GE(log->Count(engine::LogLevel::Error, "ObjectPool"), 4);
}

TEST_F(MapEffectTest, TheBackgroundShowsTheLevelsPicture) {
    BuildRoom();
    auto sprites = std::make_shared<SpriteCollection>();
    sprites->levelBg = {"bg_dusk", "bg_lab", "bg_ice"};
    Manager().spriteCollection = sprites;
    // The index counts from 0, so 2 picks the third name.
    BGManager::Instance().SetInfo(2);
    EXPECT_EQ(room.background->_renderer->sprite, "bg_ice");
}

TEST_F(MapEffectTest, TheBirdBossSpawnsAtTheLeftOrRightBirdPoint) {
    BuildRoom(true);
    auto bosses = std::make_shared<BossData>();
    // The hp of 17 is set only here, so finding it on the boss proves that the value came from
    // this row.
    bosses->bossData.rawBosss = {RawBoss{BossType::Boss_SkreeBird, 17}};
    Manager().bossData = bosses;
    Spawner().birdBossTemplate = engine::Resources::LoadTemplate("Boss/Boss_SkreeBird");
    Spawner().SpawnBirdBoss();
    std::vector<room::ProbeBoss*> bossesLive = Live<room::ProbeBoss>();
    ASSERT_EQ(bossesLive.size(), 1u);
    const engine::Vector3 at = bossesLive.front()->transform().position();
    // Either side is accepted, which keeps the test independent of the random choice.
    EXPECT_TRUE(at == Room().bossBirdPoint[0]->position() || at == Room().bossBirdPoint[1]->position());
    EXPECT_EQ(bossesLive.front()->hp, 17);
    EXPECT_EQ(bossesLive.front()->player.Get(), Controller().GetPlayerTransform());
    // The bird boss is not entered as the level's current boss, so code that asks for currentBoss
    // does not find it.
    EXPECT_FALSE(Spawner().currentBoss);
}

TEST(PlayerActionTest, TheWrapperFindsItsMapAndActions) {
    PlayerAction action;
    PlayerAction::MoveActions move = action.Move();
    EXPECT_EQ(move.Get().name(), "Move");
    EXPECT_EQ(move.Jump().name(), "Jump");
    EXPECT_EQ(move.Movement().type(), engine::InputActionType::Value);
    EXPECT_TRUE(move.Movement().initialStateCheck());
    EXPECT_FALSE(move.Jump().initialStateCheck());
    // Addresses are compared: the path with the map's name and the bare action name must both lead
    // to the very object the accessor returns, not to an equal copy.
    EXPECT_EQ(action.FindAction("Move/TurnLeft"), &move.TurnLeft());
    EXPECT_EQ(action.FindAction("TurnRight"), &move.TurnRight());
    EXPECT_FALSE(move.enabled());
    move.Enable();
    EXPECT_TRUE(move.enabled());
    // Disabling the whole wrapper must reach the map that was enabled through its own accessor.
    action.Disable();
    EXPECT_FALSE(move.enabled());
}

TEST(PlayerActionTest, AMissingActionFailsLoudlyAndTheGameGoesOn) {
    auto sink = std::make_shared<engine::MemoryLogSink>();
    // The sink has to be in place before the wrapper is built, because the missing actions are
    // reported during construction. It is taken off right after, so it holds only those messages.
    engine::Log::AddSink(sink);
    auto asset = std::make_unique<engine::InputActionAsset>("Partial");
    asset->AddActionMap("Move").AddAction("Jump");
    PlayerAction action(std::move(asset));
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error, "TurnLeft"), 1);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error, "Movement"), 1);
    EXPECT_EQ(action.Move().Movement().name(), "Movement");
}

} // namespace
