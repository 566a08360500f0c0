/*
 * Checks the trace file that engine::Trace writes, one JSON object per line, by parsing it back
 * with ReadRecords and comparing whole records. Every record carries the frame number and a kind,
 * followed by the caller's fields. The tests also cover log lines routed in through TraceLogSink,
 * reading while the trace is still open, truncation of an old file and a path that cannot be
 * created. Trace and Time are static, so the fixture closes the one and resets the other.
 */
#include "engine/trace.hpp"

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/trace_log_sink.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using engine::Trace;
using nlohmann::json;
using testsupport::TempDir;

namespace {

std::vector<json> ReadRecords(const std::filesystem::path& path) {
    std::vector<json> records;
    std::istringstream in(testsupport::ReadFileText(path));
    std::string line;
    while (std::getline(in, line)) {
        // The last argument turns exceptions off; a bad line then gives a discarded value, which
        // the next line reports together with its text.
        json record = json::parse(line, nullptr, false);
        EXPECT_FALSE(record.is_discarded()) << "not JSON: " << line;
        // Bad lines are added too, so the size still equals the number of lines in the file.
        records.push_back(record);
    }
    return records;
}

class TraceTest : public ::testing::Test {
protected:
    // Puts the frame count back to its start; the log sink test expects frame 0.
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override {
        Trace::Close();
        engine::Time::Reset();
    }
    TempDir dir;
    std::filesystem::path path = dir.path() / "trace.jsonl";
};

TEST_F(TraceTest, EachRecordIsOneJsonLineWithFrameKindAndFields) {
    ASSERT_TRUE(Trace::Open(path));
    EXPECT_TRUE(Trace::IsOpen());
    engine::Time::frameCount = 42;
    Trace::Write("bus", {{"event", "WinGameEvent"}, {"handlers", 3}});
    engine::Time::frameCount = 43;
    // A null payload adds no fields, leaving only frame and kind.
    Trace::Write("ad", nullptr);
    // The record's own frame and kind cannot be overridden by its fields.
    Trace::Write("track", {{"frame", 7}, {"kind", "other"}, {"name", "level_start"}});
    // An array has no field names to merge, so it ends up whole under "value".
    Trace::Write("list", json::array({1, 2}));
    Trace::Close();
    EXPECT_FALSE(Trace::IsOpen());

    const std::vector<json> r = ReadRecords(path);
    ASSERT_EQ(r.size(), 4u);
    // JSON objects compare by key and value, so the order of fields in the line is not tested.
    EXPECT_EQ(r[0], json({{"frame", 42}, {"kind", "bus"}, {"event", "WinGameEvent"}, {"handlers", 3}}));
    EXPECT_EQ(r[1], json({{"frame", 43}, {"kind", "ad"}}));
    EXPECT_EQ(r[2], json({{"frame", 43}, {"kind", "track"}, {"name", "level_start"}}));
    EXPECT_EQ(r[3], json({{"frame", 43}, {"kind", "list"}, {"value", {1, 2}}}));
}

TEST_F(TraceTest, LinesReachTheFileBeforeClose) {
    ASSERT_TRUE(Trace::Open(path));
    Trace::Write("bus", {{"event", "RespawnEvent"}});
    // Read before Close, so each line must have been flushed by Write itself.
    EXPECT_EQ(ReadRecords(path).size(), 1u);
}

TEST_F(TraceTest, LogSinkWritesLogRecords) {
    ASSERT_TRUE(Trace::Open(path));
    auto sink = std::make_shared<engine::TraceLogSink>();
    engine::Log::AddSink(sink);
    engine::Log::Warning("quote \" and\nnewline");
    // The bytes \xff and \xfe cannot occur in UTF-8, and nlohmann's dump throws on them by
    // default. The record must still come out as JSON, so only the text after them is checked.
    engine::Log::Error(std::string("bad utf-8 \xff\xfe end"));
    engine::Log::RemoveSink(sink);
    Trace::Close();

    const std::vector<json> r = ReadRecords(path);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0],
              json({{"frame", 0}, {"kind", "log"}, {"level", "warning"}, {"text", "quote \" and\nnewline"}}));
    EXPECT_EQ(r[1]["level"], "error");
    EXPECT_NE(r[1]["text"].get<std::string>().find("end"), std::string::npos);
}

TEST_F(TraceTest, OpenTruncatesAnOldTrace) {
    testsupport::WriteFileText(path, "old line\n");
    ASSERT_TRUE(Trace::Open(path));
    Trace::Write("bus", {{"event", "EndGameEvent"}});
    Trace::Close();
    // A surviving "old line" would make two records and also fail to parse.
    EXPECT_EQ(ReadRecords(path).size(), 1u);
}

TEST_F(TraceTest, UncreatableTraceIsReportedAndWritesAreIgnored) {
    auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    EXPECT_FALSE(Trace::Open(dir.path() / "no-such-folder" / "trace.jsonl"));
    EXPECT_FALSE(Trace::IsOpen());
    // With no trace open this must do nothing; a failed Open should not stop the program.
    Trace::Write("bus", {{"event", "x"}});
    engine::Log::RemoveSink(log);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Trace"), 1);
}

} // namespace
