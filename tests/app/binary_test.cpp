// Runs the built `starhop` executable as a user would.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::ReadFileText;
using testsupport::Exit;
using testsupport::RunStarhop;
using testsupport::TempDir;

namespace {

// getline drops the newline, and a final one adds no empty entry: "a\nb\n" gives two lines, an
// empty text none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(StarhopBinaryTest, HeadlessRunWritesAValidTraceAndSaves) {
    TempDir dir;
    const std::filesystem::path save = dir / "save";
    const Exit e = RunStarhop(
        {"--headless", "--frames", "60", "--seed", "7", "--trace", "t.jsonl", "--save-dir", save.string()},
        dir.path());

    ASSERT_EQ(e.code, 0) << e.err;
    const std::vector<std::string> lines = Lines(ReadFileText(dir / "t.jsonl"));
    ASSERT_FALSE(lines.empty());
    bool sawSeed = false;
    // Starting at 0 also rejects a negative first frame. Several records may share a frame, so the
    // check below is "not smaller" rather than "greater".
    int64_t lastFrame = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // With exceptions off, a malformed line yields a discarded value, which fails is_object()
        // and is shown by SCOPED_TRACE.
        const json record = json::parse(line, nullptr, false);
        ASSERT_TRUE(record.is_object());
        // contains must come first: operator[] on a const object with a missing key is undefined.
        ASSERT_TRUE(record.contains("frame") && record["frame"].is_number_integer());
        ASSERT_TRUE(record.contains("kind") && record["kind"].is_string());
        const int64_t frame = record["frame"].get<int64_t>();
        EXPECT_GE(frame, lastFrame);
        EXPECT_LE(frame, 60);
        lastFrame = frame;
        // A log record without "text" falls back to "" and simply does not match.
        if (record["kind"] == "log" && record.value("text", "").find("seed 7") != std::string::npos) {
            sawSeed = true;
        }
    }
    EXPECT_TRUE(sawSeed);
    // Quitting after the last frame saves the stored settings.
    EXPECT_TRUE(std::filesystem::exists(save / "settings.json"));
}

TEST(StarhopBinaryTest, BadArgumentExitsWithTwoAndTheUsage) {
    TempDir dir;
    const Exit e = RunStarhop({"--frames", "x"}, dir.path());
    // Code 2 marks a bad command line, apart from the 1 that a failed data check returns below.
    EXPECT_EQ(e.code, 2);
    EXPECT_TRUE(e.out.empty());
    const std::vector<std::string> lines = Lines(e.err);
    // The first line must name the offending option, and the usage follows, all on the error
    // stream with standard output left empty.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("--frames"), std::string::npos) << lines[0];
    EXPECT_NE(e.err.find("Usage: starhop"), std::string::npos);
}

TEST(StarhopBinaryTest, CheckDataReportsOnTheDataFolder) {
    TempDir dir;
    // No --data-dir here, so this checks the folder the program picks by default, even when
    // started from an empty directory.
    const Exit sound = RunStarhop({"--check-data"}, dir.path());
    EXPECT_EQ(sound.code, 0) << sound.out;

    // An existing but empty folder must fail the check, with the findings on standard output.
    const std::filesystem::path empty = dir / "empty-data";
    std::filesystem::create_directories(empty);
    const Exit broken = RunStarhop({"--check-data", "--data-dir", empty.string()}, dir.path());
    EXPECT_EQ(broken.code, 1);
    EXPECT_FALSE(broken.out.empty());
}

TEST(StarhopBinaryTest, VersionGoesToStandardOutput) {
    TempDir dir;
    const Exit e = RunStarhop({"--version"}, dir.path());
    EXPECT_EQ(e.code, 0);
    // Compares the whole output, so an extra log line on standard output would fail the test.
    EXPECT_EQ(e.out, std::string("starhop ") + STARHOP_VERSION + "\n");
}

} // namespace
