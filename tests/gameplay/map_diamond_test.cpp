/*
 * Drives the spawner through a built room and checks how diamonds are placed, counted, collected
 * and taken back. A test starts either the spawner alone or a level through Play, lets game time
 * pass, and compares the live diamonds with the spawner's own count and lists. Collection is
 * delivered as a trigger contact, so the diamond's reaction, its removal and any replacement can
 * be checked without moving a character. Level rows are edited before BuildRoom where a test needs
 * other timings. Positions and platform indexes are read before a diamond is collected, because
 * the copy goes back to the pool and may be handed out again.
 */
#include "gameplay/map_controller.hpp"

#include "room_fixture.hpp"

#include "gameplay/booster_bullet.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/use_booster_event.hpp"

#include "core/event_manager.hpp"
#include "engine/lifecycle.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/random.hpp"

#include <algorithm>
#include <set>

namespace {

using room::RoomTest;

class MapDiamondTest : public RoomTest {
protected:
    // Platform indexes of the live diamonds.
    std::multiset<int> DiamondPlatforms() {
        // A multiset keeps duplicates, so two diamonds on one platform show up as a count of 2
        // instead of being merged.
        std::multiset<int> out;
        for (Diamond* d : Live<Diamond>()) {
            out.insert(d->platformId);
        }
        return out;
    }

    // The player touching the diamond: what the physics reports on contact.
    void Collect(Diamond& diamond) {
        // The contact needs only the Player tag and a body. TriggerEnter runs at once, so its
        // effects can be checked as soon as Collect returns, and the toucher is destroyed so that
        // it plays no part in later steps.
        engine::SceneObject* toucher = engine::SceneObject::Create("Toucher");
        toucher->tag = "Player";
        auto& body = toucher->AddComponent<engine::CharacterMover>();
        engine::Lifecycle::TriggerEnter(diamond, body);
        engine::Destroy(toucher);
    }
};

TEST_F(MapDiamondTest, OneDiamondAtOnceThenOneEveryInterval) {
    BuildRoom();
    StartSpawner(1);
    EXPECT_EQ(Live<Diamond>().size(), 1u) << "placed at the moment the level starts";
    EXPECT_EQ(Spawner().numOfDiamond, 1);
    // 2.9 s stays just short of the 3 second interval and the next 0.2 s passes it at 3.1 s. Three
    // more seconds reach 6.1 s, one further round, which makes 1 + 2 = 3 diamonds.
    Seconds(2.9f);
    EXPECT_EQ(Live<Diamond>().size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(Live<Diamond>().size(), 2u);
    Seconds(3.0f);
    EXPECT_EQ(Live<Diamond>().size(), 3u);
    EXPECT_EQ(Spawner().numOfDiamond, 3);
}

TEST_F(MapDiamondTest, TheBonusCoinBoosterPlacesTwoAtATime) {
    BuildRoom();
    // Set before the start, so the immediate placement is doubled too: 2 at once and 2 more after
    // 3 s make 4.
    Spawner().isUsingPointUp = true;
    StartSpawner(1);
    EXPECT_EQ(Live<Diamond>().size(), 2u);
    Seconds(3.05f);
    EXPECT_EQ(Live<Diamond>().size(), 4u);
    EXPECT_EQ(Spawner().numOfDiamond, 4);
}

TEST_F(MapDiamondTest, TheTimerKeepsAtMostSevenDiamonds) {
    BuildRoom();
    StartSpawner(1);
    // 36 seconds leave time for far more than seven placements, so the count stops at 7 because of
    // the limit and not for lack of rounds.
    Seconds(3.0f * 12);
    EXPECT_EQ(Live<Diamond>().size(), 7u);
    EXPECT_EQ(Spawner().numOfDiamond, 7);
    EXPECT_EQ(Spawner().platformDiamondIds.size(), 7u);
}

TEST_F(MapDiamondTest, PlatformChoiceAvoidsTheLastThreeTheTakenAndTheLastRemoved) {
    BuildRoom();
    // Valid indexes run from 0 to size - 4; a room of 12 platforms would allow 0 to 8.
    const int selectable = static_cast<int>(Room().platforms.size()) - 3;
    for (uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        engine::Random::InitState(seed);
        // The collection at the end of the previous seed leaves its platform here. Without the
        // reset, platform 0 would be excluded in the first round only and the check on it below
        // would not hold.
        Spawner().lastDiamondPlatform = 0; // as on the very first run
        StartSpawner(1);
        // One diamond at once and six timer rounds reach seven after 18 s; 21 s leaves a round to
        // spare.
        Seconds(3.0f * 7);
        const std::multiset<int> used = DiamondPlatforms();
        ASSERT_EQ(used.size(), 7u);
        for (int id : used) {
            EXPECT_GE(id, 0);
            EXPECT_LT(id, selectable) << "seed " << seed;
            EXPECT_EQ(used.count(id), 1u) << "one diamond per platform, seed " << seed;
        }
        EXPECT_EQ(used.count(0), 0u) << "platform 0 is excluded until a diamond has gone, seed " << seed;

        // Collect one: its platform is the one excluded now.
        Diamond* first = Live<Diamond>().front();
        const int gone = first->platformId;
        Collect(*first);
        EXPECT_EQ(Spawner().lastDiamondPlatform, gone);
        // One more interval fills the gap left by the collected diamond, which is the placement
        // that must avoid its platform.
        Seconds(3.0f);
        for (int id : DiamondPlatforms()) {
            EXPECT_NE(id, gone) << "the platform whose diamond went last gets none, seed " << seed;
        }
        // The end event clears the remaining diamonds, so the next seed starts counting from none.
        Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
        Frames(1);
    }
}

TEST_F(MapDiamondTest, ADiamondFloatsAboveItsPlatformInThePlayPlane) {
    BuildRoom();
    StartSpawner(1);
    Seconds(3.0f * 6);
    for (Diamond* d : Live<Diamond>()) {
        // platformId is an index into the room's platforms, which is how a diamond is matched with
        // the platform it floats over.
        const engine::Transform& p = *Room().platforms[static_cast<size_t>(d->platformId)];
        const engine::Vector3 at = d->transform().position();
        EXPECT_GE(at.x, p.position().x - 0.5f * p.localScale().x);
        EXPECT_LE(at.x, p.position().x + 0.5f * p.localScale().x);
        // The height is measured from the platform's centre in multiples of its vertical scale:
        // centre 1.0 with scale 0.5 allows 2.0 to 2.5.
        EXPECT_GE(at.y, p.position().y + 2.0f * p.localScale().y);
        EXPECT_LE(at.y, p.position().y + 3.0f * p.localScale().y);
        EXPECT_EQ(at.z, 0.0f);
    }
}

TEST_F(MapDiamondTest, CollectingTheLastDiamondBringsANewOneAtOnce) {
    BuildRoom();
    Play(1, 1);
    std::vector<Diamond*> live = Live<Diamond>();
    ASSERT_EQ(live.size(), 1u);
    const int gone = live.front()->platformId;
    Collect(*live.front());
    // Nothing has ticked since the collection.
    live = Live<Diamond>();
    ASSERT_EQ(live.size(), 1u);
    // The replacement already obeys the exclusion, so the platform just freed has to be recorded
    // before the new one is chosen. The count goes from 1 to 0 and back to 1.
    EXPECT_NE(live.front()->platformId, gone);
    EXPECT_EQ(Spawner().numOfDiamond, 1);
    EXPECT_EQ(Controller().score, 1);
}

TEST_F(MapDiamondTest, WithTheBonusCoinTheLastDiamondIsReplacedByTwo) {
    BuildRoom();
    Play(1, 1);
    ASSERT_EQ(Live<Diamond>().size(), 1u) << "the first diamond comes before a booster can be chosen";
    // The booster comes on with one diamond already out, so the pair can only come from the
    // replacement: the count goes 1, 0, 2.
    UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT);
    ASSERT_TRUE(Spawner().isUsingPointUp);
    Collect(*Live<Diamond>().front());
    EXPECT_EQ(Live<Diamond>().size(), 2u);
    EXPECT_EQ(Spawner().numOfDiamond, 2);
}

TEST_F(MapDiamondTest, AnExpiredLastDiamondIsReplacedToo) {
    // A life of 1 s against an interval of 50 s: the diamond found at 1.05 s cannot come from the
    // timer, only from the expiry of the first.
    levels->levels[1][1].PointDuration = 1.0f;
    levels->levels[1][1].PointInterval = 50.0f;
    BuildRoom();
    StartSpawner(1);
    Diamond* first = Live<Diamond>().front();
    const int firstPlatform = first->platformId;
    Seconds(1.05f);
    ASSERT_EQ(Live<Diamond>().size(), 1u);
    EXPECT_NE(Live<Diamond>().front()->platformId, firstPlatform);
    EXPECT_EQ(Spawner().lastDiamondPlatform, firstPlatform);
    EXPECT_EQ(Spawner().numOfDiamond, 1);
}

TEST_F(MapDiamondTest, LooksFollowTheLevelType) {
    BuildRoom();
    StartSpawner(1);
    Diamond* normal = Live<Diamond>().front();
    // Both children are checked on each level type, since showing the right look also means hiding
    // the other one.
    EXPECT_TRUE(normal->coin->activeSelf());
    EXPECT_FALSE(normal->booster->activeSelf());
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    StartSpawner(2);
    Diamond* boss = Live<Diamond>().front();
    EXPECT_FALSE(boss->coin->activeSelf());
    EXPECT_TRUE(boss->booster->activeSelf());
}

TEST_F(MapDiamondTest, OnABossLevelADiamondLaunchesAShotAtTheBossInsteadOfScoring) {
    BuildRoom();
    Play(1, 2);
    Seconds(1.05f);
    Boss* boss = Spawner().currentBoss.Get();
    ASSERT_NE(boss, nullptr) << "the boss comes 1 second after the start";
    EXPECT_EQ(boss->transform().position(), Room().GetBossSpawnPoint(BossType::Boss_Gorlo)->position());
    EXPECT_EQ(boss->hp, 30);
    EXPECT_EQ(Spawner().GetBossHp(), 30);
    EXPECT_EQ(boss->player.Get(), Controller().GetPlayerTransform());

    Diamond* diamond = Live<Diamond>().front();
    // Kept before the collection, as the shot must start where the diamond was.
    const engine::Vector3 at = diamond->transform().position();
    Collect(*diamond);
    EXPECT_EQ(Controller().score, 0);
    std::vector<BoosterBullet*> shots = Live<BoosterBullet>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots.front()->target.Get(), boss);
    EXPECT_EQ(shots.front()->transform().position(), at);
}

TEST_F(MapDiamondTest, TheLevelsEndReturnsEveryDiamondAndStopsTheTimer) {
    BuildRoom();
    StartSpawner(1);
    // One at once, one at 3 s and one at 6 s make three.
    Seconds(6.05f);
    ASSERT_EQ(Live<Diamond>().size(), 3u);
    Zelmar::Core::EventManager::Instance().Raise(ReviveEvent{});
    EXPECT_TRUE(Live<Diamond>().empty());
    EXPECT_FALSE(Spawner().IsSpawning());
    // Ten seconds span three further intervals, so a timer still running would have placed
    // something.
    Seconds(10.0f);
    EXPECT_TRUE(Live<Diamond>().empty());
    EXPECT_EQ(Spawner().numOfDiamond, 3) << "returned without telling the spawner";
}

TEST_F(MapDiamondTest, TheWinningDiamondLeavesNoReplacementBehind) {
    // A requirement of one turns the first collection into the win. It is also the last live
    // diamond, the case that otherwise brings a replacement at once.
    levels->levels[1][1].PointRequire = 1;
    BuildRoom();
    Play(1, 1);
    ASSERT_EQ(Live<Diamond>().size(), 1u);
    Collect(*Live<Diamond>().front());
    EXPECT_EQ(Count("WinGameEvent"), 1);
    EXPECT_TRUE(Live<Diamond>().empty()) << "a diamond placed after the win would count against the next level";
    EXPECT_EQ(Spawner().numOfDiamond, 0);
}

TEST_F(MapDiamondTest, ADoubleRemovalReturnsTheCopyOnce) {
    BuildRoom();
    StartSpawner(1);
    Diamond* diamond = Live<Diamond>().front();
    // The second call meets a copy that is already back and must do nothing; the pool's warning
    // count shows that it was not even offered again.
    diamond->SelfDestroy();
    diamond->SelfDestroy();
    EXPECT_FALSE(diamond->gameObject().activeSelf());
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "already in the pool"), 0);
    // The copy comes back once: two takes give two different copies.
    Diamond* a = Manager().objectPool->SpawnDiamond();
    // Had the copy been stored twice, both takes would return the same pointer.
    Diamond* b = Manager().objectPool->SpawnDiamond();
    EXPECT_NE(a, b);
}

TEST_F(MapDiamondTest, TheTutorialDiamondIsCountedNowhere) {
    int step = 5;
    // The step is captured by reference and must outlive its use; 5 is a step at which the
    // tutorial is still running.
    MoveTutorialLink::Connect([&step] { return step; }, [] {});
    BuildRoom();
    Play(1, 0);
    Spawner().SpawnPointTut();
    Diamond* tutorial = Spawner().pointTut.Get();
    ASSERT_NE(tutorial, nullptr);
    const engine::Transform& platform = *Room().scoreTutPlatform;
    // The tutorial diamond carries a real platform index, so the index alone does not tell it from
    // a counted one.
    EXPECT_EQ(tutorial->platformId, Room().PlatformIndex(&platform));
    EXPECT_GE(tutorial->platformId, 0);
    EXPECT_EQ(tutorial->transform().position(), platform.position() + engine::Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_TRUE(tutorial->coin->activeSelf());

    Collect(*tutorial);
    // Counted like the others, this removal would take the number from 0 to -1 and put its
    // platform in lastDiamondPlatform.
    EXPECT_EQ(Spawner().numOfDiamond, 0);
    EXPECT_TRUE(Spawner().platformDiamondIds.empty());
    EXPECT_EQ(Spawner().lastDiamondPlatform, 0);
    EXPECT_TRUE(Live<Diamond>().empty()) << "no replacement while the tutorial runs";
}

} // namespace
