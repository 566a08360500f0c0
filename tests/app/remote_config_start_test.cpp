// `starhop --remote-config URL`: the game starts on the values a server
// serves, or on its defaults when the server cannot be reached.
#include "platform/test_http_server.hpp"
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <chrono>
#include <sstream>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

using nlohmann::json;
using testsupport::ReadFileText;
using testsupport::RunStarhop;
using testsupport::TempDir;

namespace {

struct TraceSummary {
    std::vector<std::string> logs;
    std::optional<bool> fetchSucceeded;
    int64_t fetchFrame = -1;
    bool gameStarted = false;
    // Every bus record, as written: the run's course of events.
    std::vector<std::string> busLines;
};

// Wall time a whole run may take, on a loaded machine under the sanitizers.
constexpr std::chrono::seconds RUN_BOUND{120};
// Long enough that a run spinning its frames would be done with the splash
// before the answer comes.
constexpr std::chrono::milliseconds SERVER_DELAY{1500};

TraceSummary Summarise(const std::filesystem::path& trace) {
    TraceSummary s;
    std::istringstream in(ReadFileText(trace));
    for (std::string line; std::getline(in, line);) {
        json r = json::parse(line, nullptr, false);
        if (!r.is_object()) {
            ADD_FAILURE() << "not JSON: " << line;
            continue;
        }
        if (r.value("kind", "") == "log") {
            s.logs.push_back(r.value("text", ""));
            if (r.value("text", "") == "Singleton Awake GameManager") {
                s.gameStarted = true;
            }
        }
        if (r.value("kind", "") == "bus") {
            s.busLines.push_back(line);
        }
        if (r.value("kind", "") == "bus" && r.value("type", "") == "RemoteConfigFetched") {
            EXPECT_FALSE(s.fetchSucceeded.has_value()) << "raised once";
            s.fetchSucceeded = r.value("IsSuccess", false);
            s.fetchFrame = r.value("frame", int64_t{-1});
        }
    }
    return s;
}

bool Logged(const TraceSummary& s, const std::string& text) {
    return std::find(s.logs.begin(), s.logs.end(), text) != s.logs.end();
}

// A port nothing listens on: bound once by the kernel's choice, then closed.
int DeadPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

} // namespace

// A server that answers only after SERVER_DELAY of wall time.
void ServeSlowly(testsupport::TestHttpServer& server, std::chrono::milliseconds delay) {
    server.server().Get("/cfg", [delay](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(delay);
        res.set_content(R"({"inter_ads_interval_time": 45, "movement_remote_type": 1})", "application/json");
    });
}

TraceSummary RunAgainst(const std::string& url, const TempDir& dir, const std::string& trace) {
    // 600 frames are ten simulated seconds: the splash's five-second wait
    // after the fetch fits, whatever the fetch costs in wall time, because
    // the headless loop waits for it.
    auto e = RunStarhop({"--headless", "--seed", "7", "--remote-config", url, "--frames", "600", "--trace", trace,
                         "--save-dir", (dir / ("save-" + trace)).string()},
                        dir.path(), RUN_BOUND);
    EXPECT_EQ(e.code, 0) << e.err;
    return Summarise(dir / trace);
}

TEST(RemoteConfigStartTest, ServedValuesAreAppliedBeforeTheGameSceneStarts) {
    testsupport::TestHttpServer server;
    ServeSlowly(server, SERVER_DELAY);
    ASSERT_TRUE(server.Start());
    TempDir dir;
    TraceSummary s = RunAgainst(server.Url("/cfg"), dir, "t.jsonl");
    ASSERT_TRUE(s.fetchSucceeded.has_value());
    EXPECT_TRUE(*s.fetchSucceeded);
    EXPECT_TRUE(Logged(s, "<color=cyan>inter_ads_interval_time = 45</color>"));
    EXPECT_TRUE(Logged(s, "<color=cyan>movement_remote_type = 1</color>"));
    EXPECT_TRUE(s.gameStarted);
    // The game scene wakes only after the fetch has ended.
    auto fetchAt = std::find(s.logs.begin(), s.logs.end(), "Remote Finish");
    auto gameAt = std::find(s.logs.begin(), s.logs.end(), "Singleton Awake GameManager");
    EXPECT_LT(fetchAt, gameAt);
}

TEST(RemoteConfigStartTest, RunsAgainstASlowOrQuickServerRepeatFrameForFrame) {
    testsupport::TestHttpServer quick;
    ServeSlowly(quick, std::chrono::milliseconds(0));
    ASSERT_TRUE(quick.Start());
    testsupport::TestHttpServer slow;
    ServeSlowly(slow, SERVER_DELAY);
    ASSERT_TRUE(slow.Start());
    TempDir dir;
    const TraceSummary a = RunAgainst(quick.Url("/cfg"), dir, "quick.jsonl");
    const TraceSummary b = RunAgainst(slow.Url("/cfg"), dir, "slow.jsonl");
    ASSERT_TRUE(a.fetchSucceeded.has_value());
    ASSERT_TRUE(b.fetchSucceeded.has_value());
    EXPECT_GT(a.fetchFrame, 0);
    EXPECT_EQ(a.fetchFrame, b.fetchFrame);
    EXPECT_TRUE(a.gameStarted);
    EXPECT_EQ(a.busLines, b.busLines);
}

TEST(RemoteConfigStartTest, AnUnreachableServerStartsTheGameOnTheDefaults) {
    const int port = DeadPort();
    ASSERT_GT(port, 0);
    TempDir dir;
    TraceSummary s = RunAgainst("http://127.0.0.1:" + std::to_string(port) + "/cfg", dir, "t.jsonl");
    ASSERT_TRUE(s.fetchSucceeded.has_value());
    EXPECT_FALSE(*s.fetchSucceeded);
    EXPECT_FALSE(Logged(s, "<color=cyan>inter_ads_interval_time = 45</color>"));
    EXPECT_TRUE(s.gameStarted);
}
