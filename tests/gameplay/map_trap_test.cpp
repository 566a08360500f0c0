/*
 * Checks the life of traps from the warning mark through placement to removal, and the arrival of
 * the level's boss. A test sets the weights of the kinds, the limits and the intervals, builds the
 * room and starts the spawner, in that order. Probe traps record the duration and mirroring they
 * were started with, and these are compared with the spawner's count and its list of positions by
 * kind. Removal goes through SelfDestroy or an event, and both sides of the bookkeeping are
 * checked afterwards. Most checks of time sit 0.05 s to either side of the expected moment.
 */
#include "gameplay/map_controller.hpp"

#include "room_fixture.hpp"

#include "gameplay/effect_destroy.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_effect_type.hpp"
#include "gameplay/trap_destroy_event.hpp"

#include "core/event_manager.hpp"
#include "engine/audio/sound_cue.hpp"
#include "engine/time.hpp"
#include "engine/random.hpp"
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace {

using room::ProbeTrap;
using room::RoomTest;

class MapTrapTest : public RoomTest {
protected:
    // Live traps by kind.
    std::map<TrapType, std::vector<ProbeTrap*>> TrapsByKind() {
        // A kind without live traps has no entry, which lets a test use count() to prove its
        // absence. Reading with [] gives an empty list for it instead.
        std::map<TrapType, std::vector<ProbeTrap*>> out;
        for (ProbeTrap* t : Live<ProbeTrap>()) {
            out[t->type].push_back(t);
        }
        return out;
    }

    // Effects of a kind currently shown, found by the EffectDestroy they carry.
    std::vector<engine::SceneObject*> Effects(GameEffectType type) {
        std::vector<engine::SceneObject*> out;
        for (EffectDestroy* e : Live<EffectDestroy>()) {
            if (e->gameEffectType == type) {
                out.push_back(&e->gameObject());
            }
        }
        return out;
    }

    // Rates are given in the order Gorlo, Gorlina, Krompa, SkreeBird, Zindle. Call it before the
    // room is built.
    void UseRates(std::array<int, 5> rates, int maxTrap, float interval = 1.0f) {
        LevelUnitData& row = levels->levels[1][1];
        row.Gorlo_rate = rates[0];
        row.Gorlina_rate = rates[1];
        row.Krompa_rate = rates[2];
        row.SkreeBird_rate = rates[3];
        row.Zindle_rate = rates[4];
        row.MaxTrap = maxTrap;
        row.TrapInterval = interval;
        // Diamonds are all but switched off after the first one, so they do not disturb the trap
        // tests.
        row.PointInterval = 1000.0f;
        // Both tables get the same rows, so the outcome does not depend on which of them the game
        // reads.
        levels->easyLevels = levels->levels;
    }
};

TEST_F(MapTrapTest, TheFirstWarningShowsAtTheStartAndItsTrapTwoSecondsLater) {
    // One weighted kind, a limit of one and a long interval leave a single mark and a single trap
    // to follow.
    UseRates({1, 0, 0, 0, 0}, 1, 5.0f);
    BuildRoom();
    StartSpawner(1);
    const std::vector<engine::SceneObject*> marks = Effects(GameEffectType::Dangerous);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(Live<ProbeTrap>().empty());
    // Copied now, because the mark itself is a pooled object that disappears before the
    // comparison.
    const engine::Vector3 mark = marks.front()->transform().position();

    // 1.95 s is just before the two seconds of warning are over, and the next 0.1 s ends at 2.05
    // s.
    Seconds(1.95f);
    EXPECT_TRUE(Live<ProbeTrap>().empty());
    Seconds(0.1f);
    std::vector<ProbeTrap*> placed = Live<ProbeTrap>();
    ASSERT_EQ(placed.size(), 1u);
    const engine::Vector3 spot = placed.front()->transform().position();
    EXPECT_EQ(mark, spot + engine::Vector3(0.0f, 1.0f, 0.0f)) << "the mark stands one unit above the spot";
    EXPECT_EQ(placed.front()->type, TrapType::Gorlo);
    EXPECT_EQ(placed.front()->lastDuration, 100.0f) << "the life of its kind in the trap table";
    // Spots left of the middle, with x below 0, are the mirrored ones.
    EXPECT_EQ(placed.front()->lastRotate, spot.x < 0.0f);
    bool cloudAtSpot = false;
    // Other clouds may be showing, so it is enough that one of them stands at the spot's x and y
    // with z at -2.
    for (engine::SceneObject* cloud : Effects(GameEffectType::Cloud)) {
        cloudAtSpot = cloudAtSpot || cloud->transform().position() == engine::Vector3(spot.x, spot.y, -2.0f);
    }
    EXPECT_TRUE(cloudAtSpot) << "a smoke puff in front of the spot";
    EXPECT_EQ(Spawner().numOfTraps, 1);
    // The position is the key by which a removal later finds its entry, so it must be stored
    // exactly as placed.
    EXPECT_EQ(Spawner().traps[TrapType::Gorlo], std::vector<engine::Vector3>{spot});
}

// A level starts with the booster offer holding the game still: the first
// mark is placed then, and its warning is heard once play goes on.
TEST_F(MapTrapTest, AMarkPlacedWhileTheGameStandsStillIsHeardWhenPlayStarts) {
    UseRates({1, 0, 0, 0, 0}, 1, 5.0f);
    BuildRoom();
    int warnings = 0;
    engine::SoundCue::SetListener([&warnings](std::string_view cue) { warnings += cue == "trap_warning" ? 1 : 0; });
    // Game time stops but frames still run, so 30 frames pass without the warning falling due.
    engine::Time::timeScale = 0.0f;
    StartSpawner(1);
    ASSERT_EQ(Effects(GameEffectType::Dangerous).size(), 1u);
    Frames(30);
    EXPECT_EQ(warnings, 0) << "nothing to hear behind the offer";
    engine::Time::timeScale = 1.0f;
    Frames(2);
    EXPECT_EQ(warnings, 1);
    // The two seconds count from the moment play goes on. The second look at the counter shows
    // that the same mark is not announced twice.
    Seconds(2.1f);
    EXPECT_EQ(Live<ProbeTrap>().size(), 1u) << "the trap two seconds of play after its mark";
    EXPECT_EQ(warnings, 1);
    // The listener holds a reference to a local counter, so it must be gone before the test
    // returns.
    engine::SoundCue::SetListener({});
}

TEST_F(MapTrapTest, TheBirdsMarkShowsWhereItWillDive) {
    // Only the fourth weight is set, so the mark can belong to no other kind.
    UseRates({0, 0, 0, 1, 0}, 1, 5.0f);
    BuildRoom();
    StartSpawner(1);
    ASSERT_EQ(Effects(GameEffectType::Dangerous).size(), 1u);
    const engine::Vector3 mark = Effects(GameEffectType::Dangerous).front()->transform().position();
    Seconds(2.05f);
    ASSERT_EQ(Live<ProbeTrap>().size(), 1u);
    // The mark lies four units under the bird: a bird at y 6 is announced at y 2. Ground kinds
    // have it one unit above instead.
    EXPECT_EQ(mark, Live<ProbeTrap>().front()->transform().position() + engine::Vector3(0.0f, -4.0f, 0.0f));
}

TEST_F(MapTrapTest, AKindWithoutWeightIsNeverPlaced) {
    UseRates({0, 3, 0, 0, 2}, 5);
    // A table maximum of 10 and a life of 1000 s make the level's limit of 5 the only thing that
    // stops placement.
    traps = room::Traps(10, 1000.0f);
    BuildRoom();
    StartSpawner(1);
    Seconds(40.0f);
    const auto byKind = TrapsByKind();
    EXPECT_FALSE(byKind.count(TrapType::Gorlo));
    EXPECT_FALSE(byKind.count(TrapType::Krompa));
    EXPECT_FALSE(byKind.count(TrapType::SkreeBird));
    EXPECT_EQ(Spawner().numOfTraps, 5);
}

TEST_F(MapTrapTest, AKindAtItsMaximumWaitsUntilOneOfItsTrapsGoes) {
    UseRates({1, 0, 0, 0, 0}, 5);
    // The level allows 5 but the table only 2 of a kind. With one kind weighted the lower number
    // decides, and 20 s is ample time to show that no third trap comes.
    traps = room::Traps(2, 1000.0f);
    BuildRoom();
    StartSpawner(1);
    Seconds(20.0f);
    ASSERT_EQ(TrapsByKind()[TrapType::Gorlo].size(), 2u) << "Max 2 in the trap table";
    EXPECT_EQ(Spawner().numOfTraps, 2);

    ProbeTrap* leaving = TrapsByKind()[TrapType::Gorlo].front();
    // Kept before the removal, to check that exactly this position left the spawner's list.
    const engine::Vector3 freed = leaving->transform().position();
    leaving->SelfDestroy(TrapType::Gorlo);
    EXPECT_EQ(Spawner().numOfTraps, 1);
    EXPECT_EQ(Spawner().traps[TrapType::Gorlo].size(), 1u);
    EXPECT_EQ(std::count(Spawner().traps[TrapType::Gorlo].begin(), Spawner().traps[TrapType::Gorlo].end(), freed), 0);
    // Enough for the next look of the one-second cycle and the two seconds of warning that follow
    // it.
    Seconds(4.0f);
    EXPECT_EQ(TrapsByKind()[TrapType::Gorlo].size(), 2u);
}

TEST_F(MapTrapTest, TrapsNeverShareASpot) {
    // Every kind, its table maximum never the limit: the spots are.
    UseRates({3, 3, 3, 2, 2}, 30, 0.5f);
    // With 10 per kind, 30 per level and a life of 1000 s, placement ends only when no spot is
    // free.
    traps = room::Traps(10, 1000.0f);
    for (uint32_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        BuildRoom();
        StartSpawner(1);
        Seconds(60.0f);
        // Positions can be compared exactly, as they are copied from fixed spots and not computed.
        // The three ground kinds draw from shared spots and go into one set, while the other two
        // are checked against their own lists.
        std::set<std::tuple<float, float, float>> ground;
        std::map<TrapType, std::set<std::tuple<float, float, float>>> own;
        size_t groundCount = 0;
        for (ProbeTrap* t : Live<ProbeTrap>()) {
            const engine::Vector3 p = t->transform().position();
            const auto key = std::make_tuple(p.x, p.y, p.z);
            // insert reports false for a key already present, which means a second trap of the
            // kind on the same spot.
            EXPECT_TRUE(own[t->type].insert(key).second) << "two " << ToString(t->type) << " on one spot";
            if (t->type == TrapType::Gorlo || t->type == TrapType::Gorlina || t->type == TrapType::Krompa) {
                ground.insert(key);
                ++groundCount;
            }
        }
        // Two ground traps on one spot would raise the count by 2 and the set by 1.
        EXPECT_EQ(ground.size(), groundCount) << "the ground kinds share no spot";
        EXPECT_EQ(groundCount, Room().trapTransforms.at(TrapType::Gorlo).size()) << "every ground spot in use";
        EXPECT_EQ(own[TrapType::SkreeBird].size(), Room().trapTransforms.at(TrapType::SkreeBird).size());
        EXPECT_EQ(own[TrapType::Zindle].size(), Room().trapTransforms.at(TrapType::Zindle).size());
        Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
        Frames(1);
        EXPECT_TRUE(Live<ProbeTrap>().empty()) << "the level's end removes every trap";
        // The next seed needs a fresh engine and fixture. SetUp restores the default tables, so
        // the rates and trap limits have to be set again before the next BuildRoom.
        engine::Engine::Instance().Reset();
        RoomTest::SetUp();
        UseRates({3, 3, 3, 2, 2}, 30, 0.5f);
        traps = room::Traps(10, 1000.0f);
    }
}

TEST_F(MapTrapTest, TrapsOnTheLeftHalfAreMirrored) {
    UseRates({1, 1, 1, 1, 1}, 30, 0.5f);
    traps = room::Traps(10, 1000.0f);
    BuildRoom();
    StartSpawner(1);
    Seconds(60.0f);
    int left = 0;
    int right = 0;
    for (ProbeTrap* t : Live<ProbeTrap>()) {
        const bool onLeft = t->transform().position().x < 0.0f;
        EXPECT_EQ(t->lastRotate, onLeft);
        (onLeft ? left : right) += 1;
    }
    // Both sides must have occurred, or the mirroring check above would have covered only one
    // case.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(MapTrapTest, WithNoAcceptableKindTheCycleIsSkippedNotSpun) {
    struct Case {
        const char* name;
        std::array<int, 5> rates;
        int tableMax;
    };
    // The two ways to have no candidate: no kind has any weight, or each weighted kind is already
    // at its maximum of 0. A search that drew again until it found a kind would never return in
    // either case.
    for (const Case& c : {Case{"every rate 0", {0, 0, 0, 0, 0}, 3}, Case{"every maximum 0", {1, 1, 1, 1, 1}, 0}}) {
        SCOPED_TRACE(c.name);
        UseRates(c.rates, 3);
        traps = room::Traps(c.tableMax, 1000.0f);
        BuildRoom();
        StartSpawner(1);
        Seconds(10.0f);
        EXPECT_TRUE(Live<ProbeTrap>().empty());
        EXPECT_TRUE(Effects(GameEffectType::Dangerous).empty()) << "no warning without a trap to follow";
        EXPECT_EQ(Spawner().numOfTraps, 0);
        // An empty cycle must not end the routine, because a kind may become available later in
        // the level.
        EXPECT_TRUE(Spawner().trapRoutine.Running()) << "the cycle goes on, one look per interval";
        engine::Engine::Instance().Reset();
        RoomTest::SetUp();
    }
}

TEST_F(MapTrapTest, AWarningShownBeforeTheEndStaysButNoTrapFollows) {
    UseRates({1, 0, 0, 0, 0}, 1, 5.0f);
    BuildRoom();
    StartSpawner(1);
    ASSERT_EQ(Effects(GameEffectType::Dangerous).size(), 1u);
    // The level ends halfway through the two seconds of warning.
    Seconds(1.0f);
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    EXPECT_EQ(Effects(GameEffectType::Dangerous).size(), 1u);
    // Now 2.5 s after the mark: the trap would have been due at 2 s, and the mark's own time is
    // over as well.
    Seconds(1.5f);
    EXPECT_TRUE(Live<ProbeTrap>().empty());
    EXPECT_TRUE(Effects(GameEffectType::Dangerous).empty()) << "gone with its own time";
}

TEST_F(MapTrapTest, RemovalsAreIgnoredWhileTheMoveTutorialRuns) {
    int step = 4;
    int ended = 0;
    // The step is read through a reference, so the assignment further down moves the tutorial on
    // without connecting again. The second callback counts how often a step is ended.
    MoveTutorialLink::Connect([&step] { return step; }, [&ended] { ++ended; });
    BuildRoom();
    Play(1, 0);
    Spawner().SpawnTrapTutorial();
    EXPECT_EQ(ended, 1) << "placing the tutorial trap ends the tutorial's step";
    Trap* tutorial = Spawner().trapTut.Get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->transform().position(), Room().tutPlatform->position());
    // The cast is unchecked and relies on the tutorial trap being a probe. Its life is 90, apart
    // from the 100 that the first test finds for a Gorlo trap.
    EXPECT_EQ(static_cast<ProbeTrap*>(tutorial)->lastDuration, 90.0f);
    EXPECT_EQ(static_cast<ProbeTrap*>(tutorial)->lastRotate, Room().tutPlatform->position().x < 0.0f);

    // A stray entry where the tutorial trap stands: the removal must not touch it.
    Spawner().traps[TrapType::Gorlo] = {tutorial->transform().position()};
    // The entry matches the tutorial trap in kind and position, so only the running tutorial can
    // keep the removal from taking it out.
    Spawner().numOfTraps = 1;
    tutorial->SelfDestroy(TrapType::Gorlo);
    EXPECT_EQ(Spawner().numOfTraps, 1);
    EXPECT_EQ(Spawner().traps[TrapType::Gorlo].size(), 1u);

    // The same removal with the tutorial complete takes effect and brings the count from 1 to 0.
    step = MoveTutorialLink::COMPLETE_STEP;
    TrapDestroyEvent removal;
    removal.trapType = TrapType::Gorlo;
    removal.trapPos = Spawner().traps[TrapType::Gorlo].front();
    Zelmar::Core::EventManager::Instance().Raise(removal);
    EXPECT_EQ(Spawner().numOfTraps, 0);
    // No trap was recorded there, so the count must stay at 0 and not fall to -1.
    removal.trapPos = {99.0f, 99.0f, 0.0f};
    Zelmar::Core::EventManager::Instance().Raise(removal);
    EXPECT_EQ(Spawner().numOfTraps, 0) << "a position not found changes nothing";
}

TEST_F(MapTrapTest, ADoubleRemovalReturnsTheTrapAndReportsItOnce) {
    UseRates({1, 0, 0, 0, 0}, 1, 5.0f);
    BuildRoom();
    StartSpawner(1);
    Seconds(2.05f);
    ASSERT_EQ(Live<ProbeTrap>().size(), 1u);
    ProbeTrap* trap = Live<ProbeTrap>().front();
    int reports = 0;
    // The address of reports identifies the listener. Removal below passes the same address with
    // no function, and has to happen before the counter goes out of scope.
    Zelmar::Core::EventManager::Instance().AddListener(
        Zelmar::Core::EventDelegate<TrapDestroyEvent>(&reports, [&reports](const TrapDestroyEvent&) { ++reports; }));
    trap->SelfDestroy(TrapType::Gorlo);
    trap->SelfDestroy(TrapType::Gorlo);
    // The end of the level is a third chance to report the trap, after the two direct calls.
    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<TrapDestroyEvent>(&reports, nullptr));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Spawner().numOfTraps, 0);
}

TEST_F(MapTrapTest, AReturnedCopyKeepsNoTweenOfItsLastUse) {
    UseRates({1, 0, 0, 0, 0}, 1, 5.0f);
    BuildRoom();
    StartSpawner(1);
    Seconds(2.05f);
    ProbeTrap* trap = Live<ProbeTrap>().front();
    bool lateCompletion = false;
    // The tween is cut off long before its 3 s are over. If it outlived the return, it would pull
    // the next user of the copy towards y 50 and call the completion.
    engine::Tweens::Move(trap->transform(), {0.0f, 50.0f, 0.0f}, 3.0f).OnComplete([&lateCompletion] {
        lateCompletion = true;
    });
    trap->SelfDestroy(TrapType::Gorlo);
    // The same copy comes back for the next trap of its kind.
    Trap* again = Manager().objectPool->SpawnTrap(TrapType::Gorlo);
    // The rest proves something only if the pool hands out the same copy again.
    ASSERT_EQ(again, trap);
    again->transform().SetPosition({1.0f, 2.0f, 0.0f});
    // Four seconds are longer than the tween, so a survivor would have finished by now.
    Seconds(4.0f);
    EXPECT_FALSE(lateCompletion);
    EXPECT_EQ(again->transform().position(), engine::Vector3(1.0f, 2.0f, 0.0f));
}

TEST_F(MapTrapTest, TheBossComesOneSecondAfterTheStartAtItsSpawnPoint) {
    BuildRoom(true);
    Play(1, 2);
    Seconds(0.95f);
    EXPECT_FALSE(Spawner().currentBoss);
    // Asking for the boss's hp before there is a boss is allowed and gives 0.
    EXPECT_EQ(Spawner().GetBossHp(), 0);
    Seconds(0.1f);
    Boss* boss = Spawner().currentBoss.Get();
    ASSERT_NE(boss, nullptr);
    // The boss must be started once, not again by a second path through the level start.
    EXPECT_EQ(static_cast<room::ProbeBoss*>(boss)->starts, 1);
    EXPECT_EQ(boss->transform().position(), Room().GetBossSpawnPoint(BossType::Boss_Gorlo)->position());
    EXPECT_EQ(boss->player.Get(), Controller().GetPlayerTransform());
    EXPECT_EQ(Spawner().GetBossHp(), 30);
    EXPECT_EQ(Spawner().GetBossGorloStartPlatform(), Room().platforms.front().Get());
    EXPECT_EQ(Spawner().GetBossGorloPlatform().size(), Room().bossPlatforms.size());
    EXPECT_EQ(Spawner().GetBirdBossPoint().size(), 6u);

    Zelmar::Core::EventManager::Instance().Raise(EndGameEvent{});
    Frames(1);
    EXPECT_FALSE(Spawner().currentBoss) << "the boss removes itself on the level's end";
    // With the boss gone the hp falls back to 0, as it was before the boss came.
    EXPECT_EQ(Spawner().GetBossHp(), 0);
}

} // namespace
