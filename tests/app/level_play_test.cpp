// Whole levels played by the built executable, headless and seeded: a win
// with the built-in bot, the same win replayed from its recorded input, and
// a loss when the countdown runs out.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_records.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using testsupport::ReadFileText;
using testsupport::RunStarhop;
using testsupport::TempDir;

namespace {

// Frame of the first bus record of `type`, or -1.
int FirstBus(const std::filesystem::path& trace, const std::string& type) {
    for (const json& r : testsupport::TraceRecords(trace)) {
        if (r.value("kind", "") == "bus" && r.value("type", "") == type) {
            return r.value("frame", -1);
        }
    }
    return -1;
}

// The time limit the first level_start record announces, or -1.
double LevelTimeLimit(const std::filesystem::path& trace) {
    for (const json& r : testsupport::TraceRecords(trace)) {
        if (r.value("kind", "") == "level_start") {
            return r.value("timeLimit", -1.0);
        }
    }
    return -1.0;
}

std::vector<std::string> Common(const TempDir& dir, const std::string& save, int frames = 2600, int seed = 2) {
    return {"--headless", "--start", "1-1", "--seed", std::to_string(seed), "--frames", std::to_string(frames),
            "--save-dir", (dir / save).string()};
}

} // namespace

TEST(LevelPlayTest, TheBotWinsALevelAndItsRecordedInputWinsItAgain) {
    TempDir dir;
    // The bot ignores hazards and does not always make it in time; on one of
    // a few seeds it collects every diamond of the level.
    int seed = 0;
    int won = -1;
    testsupport::Exit e;
    for (int s = 1; s <= 8 && won < 0; ++s) {
        auto first = Common(dir, "a", 2600, s);
        first.insert(first.end(), {"--bot", "--record", "input.jsonl", "--trace", "bot.jsonl"});
        e = RunStarhop(first, dir.path());
        ASSERT_EQ(e.code, 0) << e.err;
        won = FirstBus(dir / "bot.jsonl", "WinGameEvent");
        seed = s;
    }
    ASSERT_GT(won, 0) << "the bot collects the level's diamonds in time";

    // The recording holds moves and jumps; played back on the same seed it
    // steers the character to the same win on the same frame.
    const std::string recorded = ReadFileText(dir / "input.jsonl");
    EXPECT_NE(recorded.find("<Keyboard>/space"), std::string::npos);
    EXPECT_NE(recorded.find("<Keyboard>/d"), std::string::npos);
    auto replay = Common(dir, "b", 2600, seed);
    replay.insert(replay.end(), {"--input", "input.jsonl", "--trace", "replay.jsonl"});
    e = RunStarhop(replay, dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(FirstBus(dir / "replay.jsonl", "WinGameEvent"), won);

    // The win moved the saved progress on past the level, and the replay
    // (whose recorded taps go on through the end panels) left the save
    // where the bot's own run left it.
    const json botSaved = json::parse(ReadFileText(dir / "a" / "settings.json"), nullptr, false);
    const json saved = json::parse(ReadFileText(dir / "b" / "settings.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    ASSERT_TRUE(botSaved.is_object());
    EXPECT_GE(saved.value("level", 0), 2);
    EXPECT_EQ(saved.value("level", 0), botSaved.value("level", -1));
    EXPECT_EQ(saved.value("coin", 0), botSaved.value("coin", -1));
}

TEST(LevelPlayTest, ALevelLeftAloneIsLostWhenTheCountdownPassesZero) {
    TempDir dir;
    auto args = Common(dir, "s", 4200);
    args.insert(args.end(), {"--trace", "idle.jsonl"});
    auto e = RunStarhop(args, dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    const int started = FirstBus(dir / "idle.jsonl", "RespawnEvent");
    const int lost = FirstBus(dir / "idle.jsonl", "EndGameEvent");
    ASSERT_GT(started, 0);
    ASSERT_GT(lost, 0);
    EXPECT_EQ(FirstBus(dir / "idle.jsonl", "WinGameEvent"), -1);
    // The loss comes in the frame after the countdown shows 0, not a second
    // later and not early.
    const double limit = LevelTimeLimit(dir / "idle.jsonl");
    ASSERT_GT(limit, 0.0);
    const double seconds = (lost - started) / 60.0;
    EXPECT_GE(seconds, limit - 1.0 / 60.0);
    EXPECT_LT(seconds, limit + 0.5);
}
