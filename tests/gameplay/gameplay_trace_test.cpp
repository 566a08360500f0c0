/*
 * Plays short levels through GameController and GameManager on the miniature scene while
 * engine::Trace writes JSON lines to a temporary file, then compares the play records with what
 * each test expects. A test builds the scene, opens the trace, plays, and calls PlayRecords last,
 * because that call closes the trace before reading it back. Records of other kinds are dropped
 * and the frame number is removed, so the comparisons rest on order and content, not on timing.
 */
#include "gameplay/gameplay_trace.hpp"

#include "hazard_world.hpp"
#include "support/temp_dir.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/booster_bullet.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/use_booster_event.hpp"
#include "gameplay/zindle.hpp"

#include "engine/lifecycle.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hazardtest {
namespace {

using json = nlohmann::json;

// The play records of the trace, without the bus, log and analytics lines.
const std::set<std::string> PLAY_KINDS = {"level_start", "level_end", "diamond",  "diamond_missed", "heart_lost",
                                          "shield_broken", "boss_hit", "booster", "revive"};

class GameplayTraceTest : public HazardWorld {
protected:
    void TearDown() override {
        // PlayRecords has already closed the trace in a test that reached it; this close covers a
        // test stopped early by a failed ASSERT. It comes while `dir` still exists, since fixture
        // members are destroyed after TearDown.
        engine::Trace::Close();
        HazardWorld::TearDown();
    }

    void OpenTrace() { ASSERT_TRUE(engine::Trace::Open(dir / "t.jsonl")); }

    // Closes the trace and returns its play records without their frame.
    std::vector<json> PlayRecords() {
        // Closed before reading, so the file is complete; anything played after this call is not
        // in the result.
        engine::Trace::Close();
        std::vector<json> out;
        std::istringstream in(testsupport::ReadFileText(dir / "t.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json record = json::parse(line);
            // A record without a kind yields the empty string, which is not in PLAY_KINDS, and is
            // skipped like the bus and log lines.
            if (PLAY_KINDS.count(record.value("kind", "")) != 0) {
                EXPECT_TRUE(record.contains("frame")) << line;
                // The frame must be there but its number is not compared, so it goes before the
                // record is matched against a literal.
                record.erase("frame");
                out.push_back(std::move(record));
            }
        }
        return out;
    }

    // Moves the simulated wall clock past the grace after a hit without ticking a frame, so the
    // level's own countdown stands still: three calls in a two-second level still leave
    // secondsLeft at 2.
    void AfterGrace() { engine::WallClock::AdvanceSimulated(GameController::HIT_GRACE_SECONDS + 0.5); }

    // Dereferences the component directly, so BuildScene must have run first: it creates the
    // player with this capsule.
    engine::Collider& PlayerBody() { return *playerObject->GetComponent<engine::CapsuleCollider>(); }

    testsupport::TempDir dir;
};

TEST_F(GameplayTraceTest, ANormalLevelIsFollowedFromStartToWin) {
    // With a goal of 2, one score before the hits and one after the revive make the win.
    levels->levels[1][1].PointRequire = 2;
    levels->levels[1][1].LimitTime = 60;
    // The first diamond vanishes untaken at 0.7 s, its replacement later
    // than the test runs.
    levels->levels[1][1].PointDuration = 0.7f;
    BuildScene();
    OpenTrace();
    Play(1, 1);
    Controller().AddScore();
    UseBoosterEvent::Trigger(UseBoosterEvent::SHIELD_SLOT);
    UseBoosterEvent::Trigger(UseBoosterEvent::BONUS_COIN_SLOT);
    // The shield takes this hit: the trace gets shield_broken with its cause, and the hearts stay
    // at 3.
    Manager().EndGame("Krompa");
    Manager().EndGame("Krompa"); // the broken shield's own grace: no second record
    Seconds(1.0f);              // the shield is gone, the diamond too
    AfterGrace();
    // A real hazard names its own kind.
    Zindle* spike = Place<Zindle>(TrapType::Zindle, {3.0f, 5.0f, 0.0f}, 10.0f);
    ASSERT_NE(spike, nullptr);
    // Calls the trigger handler directly, as the player stands far above the room and would not
    // touch the spike. The cause in the record then comes from the hazard, not from a string given
    // by the test.
    engine::Lifecycle::TriggerEnter(*spike, PlayerBody());
    Manager().EndGame("GorloShot"); // inside the heart's grace: free, and not traced
    AfterGrace();
    Manager().EndGame("SkreeBirdDrop");
    AfterGrace();
    Manager().EndGame("GorlinaBomb"); // the last heart: the revive is offered
    ASSERT_EQ(Count("ReviveEvent"), 1);
    Controller().PlayerRevive();
    // The score of 1 survives the revive, so this second point reaches the goal and ends the level
    // as won.
    Controller().AddScore();

    const std::vector<json> records = PlayRecords();
    // Two of the hits leave no record: the second Krompa and GorloShot, both within a grace. The
    // heart_lost records count 2, 1, 0, and level_end shows 3 hearts and the full 60 seconds again
    // after the revive, although a second had been played.
    const std::vector<json> expected = {
        {{"kind", "level_start"}, {"level", "1-1"}, {"chapter", 1}, {"index", 1}, {"set", "normal"},
         {"boss", ""}, {"bossHp", 0}, {"goal", 2}, {"timeLimit", 60}},
        {{"kind", "diamond"}, {"score", 1}, {"goal", 2}, {"boss", false}},
        {{"kind", "booster"}, {"booster", "shield"}},
        {{"kind", "booster"}, {"booster", "double_diamond"}},
        {{"kind", "shield_broken"}, {"cause", "Krompa"}},
        {{"kind", "diamond_missed"}},
        {{"kind", "heart_lost"}, {"cause", "Zindle"}, {"hearts", 2}},
        {{"kind", "heart_lost"}, {"cause", "SkreeBirdDrop"}, {"hearts", 1}},
        {{"kind", "heart_lost"}, {"cause", "GorlinaBomb"}, {"hearts", 0}},
        {{"kind", "revive"}, {"bossHp", 0}},
        {{"kind", "diamond"}, {"score", 2}, {"goal", 2}, {"boss", false}},
        {{"kind", "level_end"}, {"won", true}, {"reason", "goal"}, {"secondsLeft", 60}, {"score", 2},
         {"goal", 2}, {"hearts", 3}},
    };
    // Stops on a length mismatch, so the loop below cannot index past the shorter list, and prints
    // the whole trace to show which record is extra or absent.
    ASSERT_EQ(records.size(), expected.size()) << json(records).dump(1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i], expected[i]) << "record " << i;
    }
}

TEST_F(GameplayTraceTest, ALevelLostOnTimeOrOnHeartsSaysWhichAndTheSet) {
    levels->easyLevels = levels->levels;
    // Rows built by Level() have a goal of 99 and a limit of 1000, so a goal of 5 in the records
    // shows that the easy row was played.
    levels->easyLevels[2][0].LimitTime = 2;
    levels->easyLevels[2][0].PointRequire = 5;
    BuildScene();
    levels->SetLevel(1); // after the manager's own choice at start
    OpenTrace();
    Play(2, 0);
    // 240 frames, well past the limit of 2 seconds, so the first run ends on time with its hearts
    // untouched.
    Seconds(4.0f);
    Play(2, 0);
    // One hit per heart, each followed by the grace, since a hit within it would cost nothing and
    // the revive would not be offered.
    for (int hit = 0; hit < GameController::START_HP; ++hit) {
        Manager().EndGame("Gorlo");
        AfterGrace();
    }
    ASSERT_EQ(Count("ReviveEvent"), 1);
    // The revive offer runs out: the lost level costs no further heart.
    Controller().NotChooseRevive();
    Manager().EndGame("revive_declined");

    const std::vector<json> records = PlayRecords();
    std::vector<json> ends;
    int hearts = 0;
    for (const json& r : records) {
        if (r["kind"] == "level_start") {
            EXPECT_EQ(r["set"], "easy");
            EXPECT_EQ(r["level"], "2-0");
            EXPECT_EQ(r["goal"], 5);
        }
        // Records of other kinds become null placeholders, which std::erase takes out below,
        // leaving the level_end records in order.
        ends.push_back(r["kind"] == "level_end" ? r : json());
        hearts += r["kind"] == "heart_lost" ? 1 : 0;
    }
    std::erase(ends, json());
    // Counted over both runs: the timeout and the declined revive add no heart_lost of their own.
    EXPECT_EQ(hearts, GameController::START_HP);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], (json{{"kind", "level_end"}, {"won", false}, {"reason", "time"}, {"secondsLeft", 0},
                             {"score", 0}, {"goal", 5}, {"hearts", 3}}));
    // No frame ran in the second run, so its 2 seconds are all left, and the reason is the lost
    // hearts, not the string passed to EndGame.
    EXPECT_EQ(ends[1], (json{{"kind", "level_end"}, {"won", false}, {"reason", "hearts"}, {"secondsLeft", 2},
                             {"score", 0}, {"goal", 5}, {"hearts", 0}}));
}

TEST_F(GameplayTraceTest, ABossLevelTracesItsShotsHitsAndTheBossContact) {
    BuildScene();
    OpenTrace();
    Play(1, 2);
    // The boss appears some frames after the level loads; up to 90 frames are allowed, and the
    // handle is tested before Get() is used.
    ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(Spawner().currentBoss); }, 1.5f));
    Boss* boss = Spawner().currentBoss.Get();
    // The level's diamond, taken: on a boss level it flies at the boss.
    std::vector<Diamond*> diamonds = Active<Diamond>();
    ASSERT_FALSE(diamonds.empty());
    engine::Lifecycle::TriggerEnter(*diamonds.front(), PlayerBody());
    // Waits up to 240 frames for the shot to be gone; by then the boss has dropped from 10 to 9.
    ASSERT_TRUE(RunUntil([this] { return Active<BoosterBullet>().empty(); }, 4.0f));
    ASSERT_EQ(boss->GetHp(), 9);
    engine::Lifecycle::TriggerEnter(*boss, PlayerBody());

    const std::vector<json> records = PlayRecords();
    // A diamond on a boss level is marked boss and leaves the score at 0; its effect is the
    // boss_hit that follows. Touching the boss costs a heart under the boss's own name. There is
    // no level_end, as the trace is closed with the level still in play.
    const std::vector<json> expected = {
        {{"kind", "level_start"}, {"level", "1-2"}, {"chapter", 1}, {"index", 2}, {"set", "normal"},
         {"boss", "Boss_Gorlo"}, {"bossHp", 10}, {"goal", 99}, {"timeLimit", 1000}},
        {{"kind", "diamond"}, {"score", 0}, {"goal", 99}, {"boss", true}},
        {{"kind", "boss_hit"}, {"damage", 1}, {"hp", 9}},
        {{"kind", "heart_lost"}, {"cause", "Boss_Gorlo"}, {"hearts", 2}},
    };
    ASSERT_EQ(records.size(), expected.size()) << json(records).dump(1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i], expected[i]) << "record " << i;
    }
}

} // namespace
} // namespace hazardtest
