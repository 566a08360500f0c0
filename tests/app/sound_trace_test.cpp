// A level played by the built executable and its built-in player, headless:
// the trace shows the sounds the run made, as the silent device kept them.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_records.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

using nlohmann::json;
using testsupport::RunStarhop;
using testsupport::TempDir;

TEST(SoundTraceTest, APlayedLevelSoundsItsJumpsLandingsDiamondsAndTrapsOverItsOwnMusic) {
    TempDir dir;
    const auto e = RunStarhop({"--headless", "--start", "1-1", "--seed", "2", "--frames", "1500", "--bot", "--save-dir",
                               (dir / "s").string(), "--trace", "run.jsonl"},
                              dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    std::map<std::string, int> sounds;
    std::string firstMusic;
    for (const json& r : testsupport::TraceRecords(dir / "run.jsonl")) {
        const std::string kind = r.value("kind", "");
        const std::string clip = r.value("clip", "");
        if (kind == "music" && firstMusic.empty()) {
            firstMusic = clip;
        }
        if (kind == "sound") {
            ++sounds[clip];
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(STARHOP_SOURCE_DATA_DIR) / "sound" / (clip + ".wav")))
                << clip;
        }
        if (kind == "log") {
            EXPECT_EQ(r.value("text", "").find(".wav"), std::string::npos) << "a sound that could not be read: " << r.dump();
        }
    }
    for (const char* expected : {"jump", "land", "diamond", "trap_warning", "attack_gorlo"}) {
        EXPECT_GT(sounds[expected], 0) << expected;
    }
    // Started straight into a level: its track, not the map's.
    EXPECT_EQ(firstMusic, "music_level");
}
