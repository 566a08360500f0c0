// The browser's HttpClient: the same class as the desktop's libcurl one,
// answering through the page's fetch machinery (XMLHttpRequest) instead of a
// worker thread. The limits are the request's own: the total time-out is the
// request's, the body is cut off at its limit as it arrives, and an answer
// still lands on the main thread through engine::MainThread. The browser
// follows redirects itself and checks certificates itself; it offers no
// separate connect time-out, so the total one bounds the connect too.
#include "platform/http/http_client.hpp"

#include "engine/main_thread.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace platform {

// The state of the one request in flight. StartNext allocates it and hands it to the browser
// callbacks as userData; Finish deletes it, so nothing may touch it after that call.
struct HttpClient::Fetch {
    HttpClient* client = nullptr;
    Job job;
    emscripten_fetch_t* handle = nullptr;
    double startedMs = 0.0;
    bool tooLarge = false;
    bool closing = false; // our own close: its error call is not an answer
};

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void ReadHeaders(emscripten_fetch_t* fetch, HttpResponse& response) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) {
        return;
    }
    // One extra byte leaves room for the terminating zero.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    if (pairs == nullptr) {
        return;
    }
    // The unpacked array alternates names and values and ends with a null. Names are lowered so
    // that "Content-Type" is stored as "content-type"; a repeated header stays as separate
    // entries.
    for (char** p = pairs; p[0] != nullptr && p[1] != nullptr; p += 2) {
        std::string value(p[1]);
        // Strips line-end remains and trailing blanks, so "text/html\r" is stored as "text/html".
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
            value.pop_back();
        }
        response.headers.emplace_back(Lower(p[0]), std::move(value));
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
}

} // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    stopping_ = true;
    if (fetch_ != nullptr) {
        // Set before closing because emscripten_fetch_close can call onerror on the spot for an
        // unfinished request. The state must also still exist then, which is why Finish comes
        // after the close.
        fetch_->closing = true;
        emscripten_fetch_close(fetch_->handle);
        HttpResponse r;
        r.outcome = HttpOutcome::Cancelled;
        r.error = "the HTTP client was shut down";
        Finish(std::move(r));
    }
    // Queued jobs never reached the browser, but each holds a ticket that has to be ended. The
    // posted lambdas own only the callback and the response, so they can run after this client is
    // gone.
    for (Job& job : jobs_) {
        if (!job.onDone) {
            engine::MainThread::EndOutsideWork(job.ticket);
            continue;
        }
        HttpResponse r;
        r.outcome = HttpOutcome::Cancelled;
        r.error = "the HTTP client was shut down";
        engine::MainThread::PostAndEnd(job.ticket, [cb = std::move(job.onDone), r = std::move(r)]() { cb(r); });
    }
    jobs_.clear();
}

void HttpClient::Get(HttpRequest request, Callback onDone) {
    // Read before request is moved from below. The ticket's bound leaves two seconds beyond the
    // request's own limit: a 10 s time-out gives 12 s.
    const auto bound = request.totalTimeout + std::chrono::seconds(2);
    jobs_.push_back(Job{std::move(request), std::move(onDone), engine::MainThread::BeginOutsideWork(bound)});
    // Requests run one at a time; when one is in flight, its callback starts the next after
    // finishing.
    if (fetch_ == nullptr) {
        StartNext();
    }
}

// Nothing to loop over: the browser's callbacks drive the queue through StartNext.
void HttpClient::WorkerLoop() {}

// Ends the current job: posts its answer, or just ends the ticket when there is no callback, then
// frees the state. It does not start the next job; the callers that want that call StartNext
// afterwards.
void HttpClient::Finish(HttpResponse response) {
    Fetch* done = fetch_;
    // Cleared first, since StartNext refuses to run while a fetch is set.
    fetch_ = nullptr;
    if (done->job.onDone) {
        engine::MainThread::PostAndEnd(done->job.ticket,
                                       [cb = std::move(done->job.onDone), r = std::move(response)]() { cb(r); });
    } else {
        engine::MainThread::EndOutsideWork(done->job.ticket);
    }
    delete done;
}

void HttpClient::StartNext() {
    if (stopping_ || jobs_.empty() || fetch_ != nullptr) {
        return;
    }
    auto* state = new Fetch;
    state->client = this;
    state->job = std::move(jobs_.front());
    jobs_.pop_front();
    fetch_ = state;

    const std::string& url = state->job.request.url;
    const size_t colon = url.find(':');
    if (colon == std::string::npos || !SupportsScheme(std::string_view(url).substr(0, colon))) {
        HttpResponse r;
        r.error = "only http and https are spoken";
        // This frees the state, and with it the string that url refers to, so url must not be used
        // beyond here.
        Finish(std::move(r));
        StartNext();
        return;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1, because a time-out of 0 means no limit to XMLHttpRequest.
    attr.timeoutMSecs = static_cast<uint32_t>(std::max<int64_t>(1, state->job.request.totalTimeout.count()));
    attr.userData = state;
    // The callbacks are plain function pointers and cannot capture, so they find their state
    // through userData.
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        Fetch* s = static_cast<Fetch*>(fetch->userData);
        if (s->closing) {
            return;
        }
        HttpResponse r;
        r.status = fetch->status;
        ReadHeaders(fetch, r);
        // A body of exactly the limit is accepted: with a limit of 1000, 1000 bytes complete and
        // 1001 do not.
        if (fetch->numBytes > s->job.request.maxBodyBytes) {
            r.outcome = HttpOutcome::BodyTooLarge;
            r.error = "the body is larger than " + std::to_string(s->job.request.maxBodyBytes) + " bytes";
            r.headers.clear();
        } else {
            r.outcome = HttpOutcome::Completed;
            r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
        // The client pointer is copied out because Finish deletes s. Status, headers and body were
        // copied earlier for the same reason: the close frees the fetch.
        HttpClient* client = s->client;
        s->closing = true;
        emscripten_fetch_close(fetch);
        client->Finish(std::move(r));
        client->StartNext();
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        Fetch* s = static_cast<Fetch*>(fetch->userData);
        if (s->closing) {
            return;
        }
        HttpResponse r;
        const double elapsed = emscripten_get_now() - s->startedMs;
        // A 404 arrives here and still counts as Completed. A failure without any answer has
        // status 0 and is sorted by elapsed time below.
        if (fetch->status >= 100 && fetch->status < 600) {
            // An answer, only not a 2xx one: the caller reads its status.
            r.status = fetch->status;
            ReadHeaders(fetch, r);
            if (fetch->numBytes > s->job.request.maxBodyBytes) {
                r.outcome = HttpOutcome::BodyTooLarge;
                r.error = "the body is larger than " + std::to_string(s->job.request.maxBodyBytes) + " bytes";
                r.headers.clear();
            } else {
                r.outcome = HttpOutcome::Completed;
                // An answer without a body may have no data pointer, and assign needs a valid one
                // even for zero bytes.
                r.body.assign(fetch->data != nullptr ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
            }
        } else if (elapsed + 50.0 >= static_cast<double>(s->job.request.totalTimeout.count())) {
            // The 50 ms of slack covers a time-out that fires slightly early. With a 10000 ms
            // limit, an error at 9960 ms counts as timed out, one at 9900 ms as failed.
            r.outcome = HttpOutcome::TimedOut;
            r.error = "no answer within " + std::to_string(s->job.request.totalTimeout.count()) + " ms";
        } else {
            r.outcome = HttpOutcome::Failed;
            r.error = "the browser could not fetch " + s->job.request.url +
                      " (network error, refused address or a cross-origin answer without permission)";
        }
        HttpClient* client = s->client;
        s->closing = true;
        emscripten_fetch_close(fetch);
        client->Finish(std::move(r));
        client->StartNext();
    };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        Fetch* s = static_cast<Fetch*>(fetch->userData);
        if (s->closing) {
            return;
        }
        // Without streaming, dataOffset is how much of the body has arrived.
        const uint64_t arrived = std::max(fetch->dataOffset + fetch->numBytes, fetch->totalBytes);
        // totalBytes can carry the length the server declared, so an oversized download is stopped
        // early: with a limit of 1000 and a declared 5000, the first progress call ends it.
        if (arrived <= s->job.request.maxBodyBytes) {
            return;
        }
        HttpResponse r;
        r.outcome = HttpOutcome::BodyTooLarge;
        r.status = fetch->status;
        r.error = "the body is larger than " + std::to_string(s->job.request.maxBodyBytes) + " bytes";
        HttpClient* client = s->client;
        s->closing = true;
        emscripten_fetch_close(fetch);
        client->Finish(std::move(r));
        client->StartNext();
    };
    // Taken before the request starts, since onerror measures elapsed time from it.
    state->startedMs = emscripten_get_now();
    state->handle = emscripten_fetch(&attr, url.c_str());
}

bool HttpClient::SupportsScheme(std::string_view scheme) {
    const std::string lowered = Lower(scheme);
    return lowered == "http" || lowered == "https";
}

// The blocking path of the shared class: it ignores its arguments and reports failure at once,
// since real requests go through Get.
HttpResponse HttpClient::Perform(const HttpRequest&, const std::atomic<bool>&) {
    HttpResponse response;
    response.outcome = HttpOutcome::Failed;
    response.error = "a blocking request cannot be made in the browser";
    return response;
}

} // namespace platform
