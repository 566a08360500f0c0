// The remote-configuration fetch against a real HTTP server on 127.0.0.1.

#include "services/remote_config/remote_config_manager.hpp"

#include "platform/test_http_server.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "services/service_test_support.hpp"

#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "services/config_entry.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

using namespace Zelmar::RemoteConfig;
using servicetest::Entry;
using servicetest::EventRecorder;
using servicetest::TickFrames;
using servicetest::TickUntil;

namespace {

// Gives each test a local server with one route per kind of reply, a recorder for the fetch event
// and a manager with known defaults. A test sets the source, calls Wake(), ticks frames until
// Done() and then compares the values.
class RemoteConfigHttpTest : public ::testing::Test {
protected:
    RemoteConfigHttpTest() {
        // The source is static, so it is cleared both before and after each test.
        RemoteConfigSource::Reset();
        auto& s = server.server();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                R"({"level_data": 1, "is_show_banner_in_gpl": false, "inter_ads_interval_time": "45",
                               "movement_remote_type": 4294967338, "name": "Srv"})",
                "application/json");
        });
        // The body is valid on purpose: if the status were ignored, level_data would become 9 and
        // not stay at 0.
        s.Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"level_data": 9})", "application/json");
        });
        // The simulated clock starts at 12:00:00, so 120 s lead to the 12:02:00 expected in the
        // log.
        s.Get("/429", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        s.Get("/429-date", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            // 120 s after the simulated clock's start, in UTC; the test runs
            // with the local zone set to UTC.
            res.set_header("Retry-After", "Wed, 01 Jan 2025 12:02:00 GMT");
        });
        s.Get("/429-bare", [](const httplib::Request&, httplib::Response& res) { res.status = 429; });
        // The status is a success here, so the failure has to come from parsing the body.
        s.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"level_data": 1,)", "application/json");
        });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // Well-formed JSON with 70 * 1024 = 71680 bytes of padding, so nothing but its size
            // can make the fetch fail.
            std::string body = R"({"level_data": 1, "pad": ")" + std::string(70 * 1024, 'x') + "\"}";
            res.set_content(body, "application/json");
        });
        // Routes are in place before the server starts. EXPECT is used because GoogleTest's fatal
        // ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(server.Start());
    }
    ~RemoteConfigHttpTest() override { RemoteConfigSource::Reset(); }

    // Call it after the source is set, as the tests here do. The defaults differ from what "/ok"
    // sends (0 and 1, true and false, 30 and 45), so a value shows where it came from.
    // level_show_inter_ads is not sent by that route and shows the fallback.
    RemoteConfigManager& Wake() {
        auto data = std::make_shared<RemoteConfigData>();
        data->isGetRemoteConfig = true;
        data->RemoteConfigList = {Entry("level_data", RemoteConfigType::INT, "0"),
                                  Entry("is_show_banner_in_gpl", RemoteConfigType::BOOL, "true"),
                                  Entry("inter_ads_interval_time", RemoteConfigType::INT, "30"),
                                  Entry("movement_remote_type", RemoteConfigType::INT, "0"),
                                  Entry("level_show_inter_ads", RemoteConfigType::INT, "3"),
                                  Entry("name", RemoteConfigType::STRING, "Abc")};
        // The lambda holds its own shared_ptr, which keeps the table alive after Wake() returns.
        engine::Resources::RegisterTemplate({"RemoteConfigManager", [data](engine::SceneObject& root) {
                                                 root.AddComponent<RemoteConfigManager>().remoteConfigData =
                                                     data;
                                             }});
        return RemoteConfigManager::Instance();
    }
    // A fetch also reaches FetchFinish when it fails, so this says nothing about success; tests
    // look at IsSuccess for that.
    static bool Done() {
        return RemoteConfigManager::Instance().FetchStatus() == RemoteFetchStatus::FetchFinish;
    }
    // Fetches from `path` (empty: a refused port) and expects the defaults to stay.
    void ExpectFailedFetch(const std::string& path, const std::string& line) {
        RemoteConfigSource::Set(path.empty() ? "http://127.0.0.1:1/rc" : server.Url(path));
        RemoteConfigManager& m = Wake();
        ASSERT_TRUE(TickUntil(Done));
        // Runs a few more frames so that a second event would have time to arrive; exactly one is
        // allowed.
        TickFrames(5);
        ASSERT_EQ(fetched.records.size(), 1u);
        EXPECT_FALSE(fetched.records[0].IsSuccess);
        EXPECT_EQ(m.GetInt("level_data"), 0);
        EXPECT_TRUE(m.GetBool("is_show_banner_in_gpl"));
        EXPECT_TRUE(env.log->Contains(line)) << line;
    }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the recorder and the server and outlasts both.
    servicetest::ServiceTest env;
    EventRecorder<RemoteConfigFetched> fetched;
    testsupport::TestHttpServer server;
};

// Covers the ways a value can arrive: plain, as a number inside a string, wider than 32 bits, and
// not at all.
TEST_F(RemoteConfigHttpTest, SuccessAppliesTheServerValues) {
    RemoteConfigSource::Set(server.Url("/ok"));
    RemoteConfigManager& m = Wake();
    ASSERT_TRUE(TickUntil(Done));
    TickFrames(5);
    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_TRUE(fetched.records[0].IsSuccess);
    EXPECT_EQ(m.GetInt("level_data"), 1);
    EXPECT_FALSE(m.GetBool("is_show_banner_in_gpl"));
    EXPECT_EQ(m.GetInt("inter_ads_interval_time"), 45) << "a number sent as a string";
    EXPECT_EQ(m.GetInt("movement_remote_type"), 42) << "2^32 + 42 keeps its low 32 bits";
    EXPECT_EQ(m.GetInt("level_show_inter_ads"), 3) << "not on the server: the in-app default";
    EXPECT_EQ(m.GetString("name"), "Srv");
}

TEST_F(RemoteConfigHttpTest, ServerErrorKeepsTheDefaults) {
    ExpectFailedFetch("/500", "Fetch failed for unknown reason");
}

TEST_F(RemoteConfigHttpTest, TooManyRequestsIsThrottledUntilRetryAfter) {
    ExpectFailedFetch("/429", "Fetch throttled until 2025-01-01 12:02:00");
    // Throttling is an outcome of its own and must not be logged as a general failure as well.
    EXPECT_FALSE(env.log->Contains("Fetch failed for unknown reason"));
}

TEST_F(RemoteConfigHttpTest, RetryAfterDateIsReadOnTheGameClock) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may go stale after setenv.
    const std::string previous = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ExpectFailedFetch("/429-date", "Fetch throttled until 2025-01-01 12:02:00");
    // A failed ASSERT inside ExpectFailedFetch returns from that helper alone, so this part still
    // runs and puts the zone back for later tests.
    if (old) {
        ::setenv("TZ", previous.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(RemoteConfigHttpTest, UpperCaseSchemeFetches) {
    // The address is put together by hand to get the scheme in capitals. Choosing the HTTP service
    // is not enough here: the request itself has to succeed with it.
    RemoteConfigSource::Set("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok");
    RemoteConfigManager& m = Wake();
    ASSERT_TRUE(TickUntil(Done));
    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_TRUE(fetched.records[0].IsSuccess);
    EXPECT_EQ(m.GetInt("level_data"), 1);
    EXPECT_FALSE(env.log->Contains("Could not resolve all Firebase dependencies"));
}

// Without the header there is no time to wait for, so the reply is handled like any other error.
TEST_F(RemoteConfigHttpTest, TooManyRequestsWithoutRetryAfterIsAnError) {
    ExpectFailedFetch("/429-bare", "Fetch failed for unknown reason");
}

TEST_F(RemoteConfigHttpTest, MalformedJsonIsAnError) {
    ExpectFailedFetch("/malformed", "Fetch failed for unknown reason");
}

TEST_F(RemoteConfigHttpTest, BodyOverTheLimitIsAnError) {
    ExpectFailedFetch("/huge", "Fetch failed for unknown reason");
}

TEST_F(RemoteConfigHttpTest, RefusedConnectionIsAnError) {
    // Port 1 on the loopback: nothing listens there, the connection is refused.
    ExpectFailedFetch("", "Fetch failed for unknown reason");
}

// A server that does not reply must cost the game no frames. The total limit of 300 ms ends the
// fetch as a failure and the defaults stay.
TEST_F(RemoteConfigHttpTest, SilentServerEndsAtTheTimeOutWhileFramesGoOn) {
    testsupport::SilentServer silent;
    platform::HttpRequest limits;
    limits.totalTimeout = std::chrono::milliseconds(300);
    // Set before Wake(), so that the limit is in place when the fetch starts.
    RemoteConfigSource::SetHttpLimits(limits);
    RemoteConfigSource::Set(silent.Url("/rc"));
    RemoteConfigManager& m = Wake();
    // Read after Wake() so that only frames during the fetch are counted. A fetch that blocked the
    // game loop would barely move this number.
    const int64_t startFrame = engine::Time::frameCount;
    ASSERT_TRUE(TickUntil(Done));
    EXPECT_GT(engine::Time::frameCount - startFrame, 5) << "frames kept running during the fetch";
    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_FALSE(fetched.records[0].IsSuccess);
    EXPECT_EQ(m.GetInt("level_data"), 0);
    // Tells the time-out apart from other failures, which would also leave the defaults in place.
    EXPECT_TRUE(env.log->Contains("timed out"));
}

} // namespace
