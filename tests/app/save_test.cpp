// The saves of the built executable: what a quit at an awkward moment or a
// stop signal leaves in the save folder.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using testsupport::Exit;
using testsupport::ReadFileText;
using testsupport::RunStarhop;
using testsupport::TempDir;
using testsupport::WriteFileText;

namespace {

// A player well into chapter 1 with every tutorial done.
json ProgressedSave() {
    return json{{"Chapter1", "1110000"},
                {"Chapter1_Level", 3},
                {"Chapter1_Key", 2},
                {"chapter", 1},
                {"level", 3},
                {"coin", 500},
                {"is_complete", 1},
                {"step", 8},
                {"room_tut", 1},
                {"key_tut", 1},
                {"is_complete_booster_step", 1}};
}

json Saved(const std::filesystem::path& saveDir) {
    return json::parse(ReadFileText(saveDir / "settings.json"), nullptr, false);
}

// Quitting around the frame the game scene loads (its managers awake, the
// chapter map and the move tutorial not started yet) must not write their
// empty state over the stored one.
TEST(SaveTest, QuitBeforeTheMapAndTutorialsHaveReadKeepsTheirStoredProgress) {
    const std::vector<std::vector<std::string>> runs = {
        {"--frames", "304"},
        {"--frames", "305"},
        {"--frames", "306"},
        {"--start", "1-1", "--frames", "5"},
        {"--start", "1-1", "--frames", "6"},
    };
    const json before = ProgressedSave();
    for (const auto& extra : runs) {
        std::string label;
        for (const std::string& a : extra) {
            label += a + " ";
        }
        SCOPED_TRACE(label);
        TempDir dir;
        const auto save = dir / "save";
        std::filesystem::create_directories(save);
        WriteFileText(save / "settings.json", before.dump());
        std::vector<std::string> args = {"--headless", "--seed", "1", "--save-dir", save.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Exit e = RunStarhop(args, dir.path());
        ASSERT_EQ(e.code, 0) << e.err;
        const json after = Saved(save);
        ASSERT_TRUE(after.is_object());
        for (const char* key : {"Chapter1", "Chapter1_Level", "Chapter1_Key", "is_complete", "step",
                                "room_tut", "key_tut", "is_complete_booster_step", "coin"}) {
            EXPECT_EQ(after[key], before[key]) << key;
        }
    }
}

// A stop signal (Ctrl-C, a TERM from the system, a HUP when the terminal
// goes) ends the run through the normal quit, which saves.
TEST(SaveTest, StopSignalsQuitAndSave) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const auto save = dir / "save";
        const pid_t pid = testsupport::StartStarhop(
            {"--headless", "--seed", "1", "--save-dir", save.string(), "--trace", "t.jsonl"}, dir.path());
        ASSERT_GT(pid, 0);
        // Running frames once the trace has its first bus lines.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadFileText(dir / "t.jsonl").find("\"bus\"") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(::kill(pid, signal), 0);
        const int code = testsupport::WaitForExit(pid, 30);
        if (code < 0) {
            ::kill(pid, SIGKILL);
            testsupport::WaitForExit(pid, 10);
        }
        EXPECT_EQ(code, 0) << ReadFileText(dir / "stderr.txt");
        EXPECT_TRUE(Saved(save).is_object());
    }
}

} // namespace
