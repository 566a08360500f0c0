#pragma once

#include "platform/http/http_request.hpp"
#include "platform/http/http_response.hpp"

#include "engine/main_thread.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace platform {

// HTTP GET over libcurl on a worker thread of its own, so a slow server never
// holds up a frame. Each Get ends in exactly one call of its callback, on the
// main thread (posted through engine::MainThread), in request order.
// Certificates are always verified and only http and https are spoken, also
// across redirects. A request in flight is announced to the main thread as
// outside work (bounded by its own time-outs), so a headless loop can wait
// for its answer.
class HttpClient final {
public:
    using Callback = std::function<void(HttpResponse)>;

    HttpClient();
    // Aborts the request in progress and ends the queued ones as Cancelled,
    // then joins the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(HttpRequest request, Callback onDone);

    // Whether this libcurl can speak the scheme ("http", "https"), in any
    // letter case, as URL schemes are.
    static bool SupportsScheme(std::string_view scheme);

    // The blocking request behind Get; `cancel` is polled while it runs.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& cancel);

private:
    struct Job {
        HttpRequest request;
        Callback onDone;
        engine::MainThread::Ticket ticket = 0;
    };

    void WorkerLoop();
#ifdef STARHOP_NO_THREADS
    // The browser's fetch in flight: one at a time, so the answers keep
    // the requests' order as the worker's do.
    struct Fetch;
    Fetch* fetch_ = nullptr;
    void StartNext();
    void Finish(HttpResponse response);
#endif

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace platform
