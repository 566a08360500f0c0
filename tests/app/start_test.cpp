// `starhop --start C-L`: the built executable plays the named level at once.
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_records.hpp"

#include <algorithm>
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

std::vector<json> BusRecords(const std::filesystem::path& trace) {
    std::vector<json> records;
    for (json& record : testsupport::TraceRecords(trace)) {
        if (record.value("kind", "") == "bus") {
            records.push_back(std::move(record));
        }
    }
    return records;
}

TEST(StartTest, StartPlaysTheNamedLevelOnceTheGameSceneRuns) {
    TempDir dir;
    const Exit e = RunStarhop({"--headless", "--start", "1-3", "--frames", "600", "--seed", "3", "--trace",
                               "t.jsonl", "--save-dir", (dir / "save").string()},
                              dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    const std::vector<json> bus = BusRecords(dir / "t.jsonl");
    // The game scene starts only once the remote configuration has been
    // fetched; the direct start skips the splash's extra wait, so the level
    // begins within the first few frames after that.
    auto find = [&](const std::string& type) {
        return std::find_if(bus.begin(), bus.end(), [&](const json& r) { return r.value("type", "") == type; });
    };
    const auto fetched = find("RemoteConfigFetched");
    const auto respawn = find("RespawnEvent");
    ASSERT_NE(fetched, bus.end());
    ASSERT_NE(respawn, bus.end());
    EXPECT_LT(fetched - bus.begin(), respawn - bus.begin());
    EXPECT_LT((*respawn)["frame"].get<int>(), 30);
    // Nothing collects diamonds or hurts the player yet, so the level is
    // still running at quit, and the profile saved then stands at it.
    const json saved = json::parse(ReadFileText(dir / "save" / "settings.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << saved.dump();
    EXPECT_EQ(saved.value("chapter", 0), 1);
    EXPECT_EQ(saved.value("level", 0), 3);
}

TEST(StartTest, PositionOutsideTheLevelTablesIsABadArgument) {
    for (const std::string start : {"99-0", "1-99"}) {
        SCOPED_TRACE(start);
        TempDir dir;
        const Exit e = RunStarhop(
            {"--headless", "--start", start, "--frames", "10", "--save-dir", (dir / "save").string()},
            dir.path());
        EXPECT_EQ(e.code, 2);
        // Log lines of the start-up may come first; the verdict is one line.
        std::vector<std::string> verdicts;
        std::istringstream in(e.err);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("starhop: ", 0) == 0) {
                verdicts.push_back(line);
            }
        }
        ASSERT_EQ(verdicts.size(), 1u) << e.err;
        EXPECT_EQ(verdicts[0].rfind("starhop: --start " + start + ":", 0), 0u) << verdicts[0];
        EXPECT_FALSE(std::filesystem::exists(dir / "save")) << "checked before the save folder is opened";
    }
}

} // namespace
