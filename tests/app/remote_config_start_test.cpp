// `starhop --remote-config URL`: the game starts on the values a server
// serves, or on its defaults when the server cannot be reached.
#include "platform/test_http_server.hpp"
#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sstream>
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
    bool gameStarted = false;
};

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
        if (r.value("kind", "") == "bus" && r.value("type", "") == "RemoteConfigFetched") {
            EXPECT_FALSE(s.fetchSucceeded.has_value()) << "raised once";
            s.fetchSucceeded = r.value("IsSuccess", false);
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

TEST(RemoteConfigStartTest, ServedValuesAreAppliedBeforeTheGameSceneStarts) {
    testsupport::TestHttpServer server;
    server.server().Get("/cfg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"inter_ads_interval_time": 45, "movement_remote_type": 1})", "application/json");
    });
    ASSERT_TRUE(server.Start());
    TempDir dir;
    // Headless frames run faster than real time, while the fetch takes real
    // time on its worker thread: leave it plenty of frames under a busy machine.
    auto e = RunStarhop({"--headless", "--remote-config", server.Url("/cfg"), "--frames", "6000", "--trace", "t.jsonl",
                         "--save-dir", (dir / "save").string()},
                        dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    TraceSummary s = Summarise(dir / "t.jsonl");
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

TEST(RemoteConfigStartTest, AnUnreachableServerStartsTheGameOnTheDefaults) {
    const int port = DeadPort();
    ASSERT_GT(port, 0);
    TempDir dir;
    auto e = RunStarhop({"--headless", "--remote-config", "http://127.0.0.1:" + std::to_string(port) + "/cfg",
                         "--frames", "6000", "--trace", "t.jsonl", "--save-dir", (dir / "save").string()},
                        dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    TraceSummary s = Summarise(dir / "t.jsonl");
    ASSERT_TRUE(s.fetchSucceeded.has_value());
    EXPECT_FALSE(*s.fetchSucceeded);
    EXPECT_FALSE(Logged(s, "<color=cyan>inter_ads_interval_time = 45</color>"));
    EXPECT_TRUE(s.gameStarted);
}
