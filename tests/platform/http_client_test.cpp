/*
 * Exercises HttpClient over real loopback sockets. Each test gets its own fixture, which registers
 * the routes and then starts the server, so the paths below are answered by live HTTP. The static
 * Perform blocks and returns the response, while Get on a client object delivers it through a
 * callback queued for the main thread, so those tests must drain that queue before they look at
 * the results. A server that accepts no connection supplies the time-out and cancellation cases.
 */
#include "platform/http/http_client.hpp"

#include "engine/main_thread.hpp"
#include "platform/test_http_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using platform::HttpClient;
using platform::HttpOutcome;
using platform::HttpRequest;
using platform::HttpResponse;
using testsupport::DrainUntil;
using testsupport::SilentServer;
using testsupport::TestHttpServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is static and outlives a test. A callback left over from an earlier test would
        // write through references to locals that are gone.
        engine::MainThread::Clear();
        auto& s = server.server();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Retry-After", "7");
            res.set_content("{\"a\":1}", "application/json");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        s.Get("/size/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "text/plain");
        });
        // /hop/N redirects N times before landing on /ok.
        s.Get("/hop/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1].str());
            // /hop/3 goes to /hop/2, /hop/1 and then /ok, which makes three redirects; /hop/1 goes
            // straight to /ok.
            res.set_redirect(left > 1 ? "/hop/" + std::to_string(left - 1) : "/ok");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Started last because the routes must be in place first, and Url() needs the bound port.
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override { engine::MainThread::Clear(); }

    HttpRequest Request(const std::string& path) const {
        HttpRequest r;
        r.url = server.Url(path);
        return r;
    }
    // The flag is never raised, so a request made this way can end by an answer, an error or its
    // time-out, but not by cancellation.
    static HttpResponse Perform(const HttpRequest& r) {
        std::atomic<bool> cancel{false};
        return HttpClient::Perform(r, cancel);
    }

    TestHttpServer server;
};

TEST_F(HttpClientTest, SuccessCarriesStatusBodyAndLowerCaseHeaders) {
    const HttpResponse r = Perform(Request("/ok"));
    EXPECT_EQ(r.outcome, HttpOutcome::Completed);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "{\"a\":1}");
    ASSERT_NE(r.Header("retry-after"), nullptr);
    EXPECT_EQ(*r.Header("retry-after"), "7");
    // The server sent "Retry-After", but names are stored in lower case and looked up exactly, so
    // the original spelling finds nothing.
    EXPECT_EQ(r.Header("Retry-After"), nullptr);
}

TEST_F(HttpClientTest, ServerErrorIsAnAnswerWithItsStatus) {
    const HttpResponse r = Perform(Request("/fail"));
    // Completed means that an answer arrived, whatever its status. Callers must check the status
    // separately.
    EXPECT_EQ(r.outcome, HttpOutcome::Completed);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "oops");
}

TEST_F(HttpClientTest, BodyLimitCountsEveryByte) {
    struct Case {
        std::size_t bodySize;
        HttpOutcome outcome;
    };
    // The default limit is inclusive: 65536 bytes pass and 65537 do not. An oversized body is
    // dropped whole rather than cut to the limit.
    for (const Case c : {Case{65536, HttpOutcome::Completed}, Case{65537, HttpOutcome::BodyTooLarge},
                         Case{1 << 20, HttpOutcome::BodyTooLarge}}) {
        const HttpResponse r = Perform(Request("/size/" + std::to_string(c.bodySize)));
        EXPECT_EQ(r.outcome, c.outcome) << c.bodySize;
        EXPECT_EQ(r.body.size(), c.outcome == HttpOutcome::Completed ? c.bodySize : 0u) << c.bodySize;
    }
}

TEST_F(HttpClientTest, FollowsAtMostThreeRedirects) {
    const HttpResponse three = Perform(Request("/hop/3"));
    EXPECT_EQ(three.outcome, HttpOutcome::Completed);
    EXPECT_EQ(three.body, "{\"a\":1}");
    // The redirect answers' headers are dropped; only the final ones remain.
    EXPECT_EQ(three.Header("location"), nullptr);

    const HttpResponse four = Perform(Request("/hop/4"));
    EXPECT_EQ(four.outcome, HttpOutcome::Failed);
    EXPECT_FALSE(four.error.empty());
}

TEST_F(HttpClientTest, SpeaksOnlyHttpAndHttps) {
    HttpRequest file;
    file.url = "file:///etc/hostname";
    EXPECT_EQ(Perform(file).outcome, HttpOutcome::Failed);
    // The first URL here is plain HTTP, so the scheme has to be checked on redirect targets as
    // well.
    EXPECT_EQ(Perform(Request("/to-file")).outcome, HttpOutcome::Failed);
}

TEST_F(HttpClientTest, SilentServerEndsAtTheTotalTimeOut) {
    SilentServer silent;
    // The port stays 0 when the socket could not be set up, and the request would then fail for
    // the wrong reason.
    ASSERT_GT(silent.port(), 0);
    HttpRequest r;
    r.url = silent.Url("/never");
    r.totalTimeout = std::chrono::milliseconds(200);
    const HttpResponse response = Perform(r);
    EXPECT_EQ(response.outcome, HttpOutcome::TimedOut);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, GetAnswersOnTheMainThreadInRequestOrder) {
    HttpClient client;
    std::vector<std::string> answered;
    std::thread::id answeredOn;
    client.Get(Request("/fail"), [&](HttpResponse r) {
        answered.push_back(std::to_string(r.status));
        answeredOn = std::this_thread::get_id();
    });
    client.Get(Request("/ok"), [&](HttpResponse r) { answered.push_back(std::to_string(r.status)); });
    // Nothing runs until the main thread drains its queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // No lock is needed around the vector, because the callbacks run on this same thread inside
    // Drain().
    EXPECT_TRUE(answered.empty());
    ASSERT_TRUE(DrainUntil([&] { return answered.size() == 2; }));
    EXPECT_EQ(answered, (std::vector<std::string>{"500", "200"}));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, ShutdownCancelsTheRequestInFlightAndTheQueuedOnes) {
    SilentServer silent;
    // Declared outside the block because the callbacks write to it after the client has been
    // destroyed.
    std::vector<HttpOutcome> outcomes;
    {
        HttpClient client;
        HttpRequest r;
        r.url = silent.Url("/never");
        // Far longer than the test runs, so the outcome cannot be a time-out.
        r.totalTimeout = std::chrono::seconds(60);
        client.Get(r, [&](HttpResponse resp) { outcomes.push_back(resp.outcome); });
        client.Get(r, [&](HttpResponse resp) { outcomes.push_back(resp.outcome); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // One drain without polling: both cancellations must already be queued when the client's
    // destructor returns.
    engine::MainThread::Drain();
    EXPECT_EQ(outcomes, (std::vector<HttpOutcome>{HttpOutcome::Cancelled, HttpOutcome::Cancelled}));
}

} // namespace
