/*
 * Checks the analytics log on real files: lines are appended to a file under the current save
 * directory, and a file that would pass the size limit is moved to a single ".1" file. The open
 * files, the limit and the save directory are shared static state, so the fixture resets them
 * around each test and gives each its own temporary directory.
 */
#include "services/tracking/sdk/analytics_log.hpp"

#include "support/temp_dir.hpp"

#include "engine/settings.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Zelmar::Tracking::AnalyticsLog;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* FILE_NAME = "test_events.jsonl";

// The "n" of every line of a file, in order.
std::vector<int> Numbers(const fs::path& path) {
    std::vector<int> numbers;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // The log may still have the file open while this reads it, so a line must have reached
        // the disk when Write returns.
        numbers.push_back(json::parse(line).at("n").get<int>());
    }
    return numbers;
}

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closed first, so that no file left open by an earlier test is written to after the
        // directory changes.
        AnalyticsLog::CloseAll();
        engine::StoredSettings::Reset();
        engine::StoredSettings::Open(dir.path());
    }
    void TearDown() override {
        AnalyticsLog::SetRotateBytes(AnalyticsLog::DEFAULT_ROTATE_BYTES);
        AnalyticsLog::CloseAll();
        engine::StoredSettings::Reset();
    }

    void WriteNumbers(int from, int to) {
        for (int n = from; n < to; ++n) {
            AnalyticsLog::Write("test", FILE_NAME, {{"call", "LogEvent"}, {"n", n}});
        }
    }

    fs::path File() const { return dir / "analytics" / FILE_NAME; }
    fs::path Old() const { return dir / "analytics" / (std::string(FILE_NAME) + ".1"); }

    testsupport::TempDir dir;
};

TEST_F(AnalyticsLogTest, AFullFileBecomesTheOneOldFileAndTheNewestLinesAreKept) {
    // Each line is about 40 bytes: ten fit under the limit.
    AnalyticsLog::SetRotateBytes(400);
    WriteNumbers(0, 35);
    ASSERT_TRUE(fs::exists(Old()));
    EXPECT_FALSE(fs::exists(dir / "analytics" / (std::string(FILE_NAME) + ".2")));
    EXPECT_LE(fs::file_size(File()), 400u);
    EXPECT_LE(fs::file_size(Old()), 400u);
    std::vector<int> kept = Numbers(Old());
    const std::vector<int> current = Numbers(File());
    kept.insert(kept.end(), current.begin(), current.end());
    ASSERT_FALSE(kept.empty());
    // What is kept is an unbroken run ending with the last line written.
    EXPECT_EQ(kept.back(), 34);
    for (size_t i = 1; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], kept[i - 1] + 1);
    }
    EXPECT_GT(kept.front(), 0) << "the oldest lines went with the older file";
}

TEST_F(AnalyticsLogTest, AFileOfAnEarlierRunCountsTowardTheLimit) {
    fs::create_directories(File().parent_path());
    {
        std::ofstream earlier(File());
        // 391 bytes with the newline. One more line of about 40 would pass 400, so the file is
        // moved aside before that line is written.
        earlier << std::string(390, 'x') << '\n';
    }
    AnalyticsLog::SetRotateBytes(400);
    WriteNumbers(0, 1);
    EXPECT_TRUE(fs::exists(Old()));
    EXPECT_EQ(Numbers(File()), std::vector<int>{0});
}

TEST_F(AnalyticsLogTest, TheFileStaysOpenBetweenLines) {
    WriteNumbers(0, 1);
    ASSERT_TRUE(fs::exists(File()));
    // A file opened for every line would come back under its name.
    fs::remove(File());
    // On POSIX systems the open handle outlives the removed name, so this line goes to the
    // nameless file and nothing reappears.
    WriteNumbers(1, 2);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(AnalyticsLogTest, AnotherSaveDirectoryGetsItsOwnFile) {
    WriteNumbers(0, 2);
    testsupport::TempDir other;
    engine::StoredSettings::Reset();
    engine::StoredSettings::Open(other.path());
    WriteNumbers(2, 3);
    EXPECT_EQ(Numbers(File()), (std::vector<int>{0, 1}));
    EXPECT_EQ(Numbers(other / "analytics" / FILE_NAME), std::vector<int>{2});
}

} // namespace
