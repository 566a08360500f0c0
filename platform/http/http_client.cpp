/*
 * Runs HTTP GETs one after another on a single worker thread, through a libcurl that is opened at
 * first use. Get queues a job with its main-thread ticket and wakes WorkerLoop, which takes jobs
 * from the front and blocks in Perform for each. Perform sets up one libcurl handle whose
 * callbacks fill the response and can stop the transfer. The answer is then posted to the main
 * thread, which also ends the ticket. The mutex guards the queue, while stopping_ both ends the
 * loop and aborts the transfer in progress.
 */
#include "platform/http/http_client.hpp"

#include "engine/main_thread.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

namespace {

// libcurl is opened when the first transfer needs it rather than linked:
// linked, it and the TLS, Kerberos, LDAP and SSH libraries behind it are
// mapped into every run (about 5 MB resident), and most runs fetch nothing.
struct Curl {
    // Turns true only after every pointer below is bound and global_init has run. While it is
    // false, error says why and the pointers must not be called, as some may be null.
    bool loaded = false;
    std::string error;
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_version_info_data* (*version_info)(CURLversion) = nullptr;
};

// F is deduced from the field passed as out, so the cast takes exactly the signature declared in
// Curl. Nothing checks that signature against the library.
template <typename F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

const Curl& Library() {
    static Curl curl;
    static std::once_flag once;
    // The first use can come from the worker or from a SupportsScheme caller, and call_once makes
    // the others wait for it. A failed load also counts as done, so it is not tried again during
    // the run.
    std::call_once(once, [] {
        void* library = nullptr;
        // Debian ships the OpenSSL build and the GnuTLS one under two names.
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"}) {
            library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (library != nullptr) {
                break;
            }
        }
        if (library == nullptr) {
            const char* why = dlerror();
            curl.error = std::string("libcurl cannot be loaded (") + (why ? why : "libcurl.so.4 not found") + ")";
            return;
        }
        // Kept open for the life of the process, as a linked library would be.
        const bool bound = Bind(library, "curl_global_init", curl.global_init) &&
                           Bind(library, "curl_easy_init", curl.easy_init) &&
                           Bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                           Bind(library, "curl_easy_setopt", curl.easy_setopt) &&
                           Bind(library, "curl_easy_perform", curl.easy_perform) &&
                           Bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                           Bind(library, "curl_easy_strerror", curl.easy_strerror) &&
                           Bind(library, "curl_version_info", curl.version_info);
        if (!bound) {
            curl.error = "the libcurl found lacks a function this game calls";
            return;
        }
        curl.global_init(CURL_GLOBAL_DEFAULT);
        curl.loaded = true;
    });
    return curl;
}

// Shared by the libcurl callbacks of one Perform call. The pointers are borrowed, and stay valid
// because easy_perform blocks until the last callback has returned.
struct Transfer {
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
    HttpResponse* response = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never passes the cap: with 65536 allowed and 60000
    // held, a chunk of 8000 is dropped whole. A body of exactly the cap is accepted.
    if (t->response->body.size() + n > t->maxBodyBytes) {
        t->tooLarge = true;
        return 0; // anything short of n makes libcurl stop with a write error
    }
    t->response->body.append(data, n);
    return n;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// libcurl passes one whole header line per call, with its line ending and no terminating null.
// "Content-Type: text/html" is stored as "content-type" and "text/html", Trim having removed the
// space and the line ending. Returning less than n would abort the transfer, so skipped lines
// return n too.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer in a redirect chain: only the last one's headers count.
        t->response->headers.clear();
        return n;
    }
    // The first colon splits the line, so a value may contain more of them. The blank line that
    // closes the headers has none and is skipped.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return n;
    }
    std::string name(Trim(line.substr(0, colon)));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    t->response->headers.emplace_back(std::move(name), std::string(Trim(line.substr(colon + 1))));
    return n;
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
// Cancelled. libcurl keeps calling this while no data arrives, so a silent server does not delay
// shutdown for the whole time-out.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* c) const { Library().easy_cleanup(c); }
};

} // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    {
        // Set under the lock so that the worker cannot test the flag, miss the change and then
        // sleep through the notify.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        // After the join no other thread pops from jobs_, so the loop below reads it without the
        // lock.
        worker_.join();
    }
    // Requests the worker never started still get their one answer.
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
}

void HttpClient::Get(HttpRequest request, Callback onDone) {
    {
        std::lock_guard lock(mutex_);
        // The transfer ends by its total time-out at the latest; the slack
        // covers the answer being handed over.
        const auto bound = request.totalTimeout + std::chrono::seconds(2);
        // The bound is computed before request is moved from; the default of 10 s gives 12 s. The
        // ticket is taken before the worker can see the job, so it cannot be ended before it has
        // begun.
        jobs_.push_back(Job{std::move(request), std::move(onDone), engine::MainThread::BeginOutsideWork(bound)});
        // Tested under the lock, so two calls at once cannot start two workers. A client that is
        // never asked for anything starts no thread.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { WorkerLoop(); });
        }
    }
    wake_.notify_one();
}

void HttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
            // Comes before the queue is touched: on shutdown the waiting jobs stay in jobs_ for
            // the destructor to answer.
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so Get can queue more requests during a slow transfer.
        HttpResponse response = Perform(job.request, stopping_);
        if (job.onDone) {
            engine::MainThread::PostAndEnd(job.ticket,
                                           [cb = std::move(job.onDone), r = std::move(response)]() { cb(r); });
        } else {
            engine::MainThread::EndOutsideWork(job.ticket);
        }
    }
}

// Tells what the loaded library was built with, not what Perform allows: "ftp" may give true here,
// yet Perform accepts only http and https. The first call may load the library.
bool HttpClient::SupportsScheme(std::string_view scheme) {
    const Curl& lib = Library();
    if (!lib.loaded) {
        return false;
    }
    const curl_version_info_data* info = lib.version_info(CURLVERSION_NOW);
    if (info == nullptr || info->protocols == nullptr) {
        return false;
    }
    std::string lowered(scheme);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // libcurl ends this list with a null pointer and spells the names in lower case, hence the
    // lowered copy.
    for (const char* const* p = info->protocols; *p != nullptr; ++p) {
        if (lowered == *p) {
            return true;
        }
    }
    return false;
}

// The response starts as Failed, so the early returns need only fill in error.
HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>& cancel) {
    HttpResponse response;
    const Curl& lib = Library();
    if (!lib.loaded) {
        response.error = lib.error;
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(lib.easy_init());
    if (!curl) {
        response.error = "libcurl could not create a transfer";
        return response;
    }
    Transfer transfer;
    transfer.maxBodyBytes = request.maxBodyBytes;
    transfer.cancel = &cancel;
    transfer.response = &response;

    // Zero-filled so that an empty first character means libcurl left no detail; the general text
    // for the code is used then.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    lib.easy_setopt(c, CURLOPT_URL, request.url.c_str());
    lib.easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // no SIGALRM from a worker thread
#if LIBCURL_VERSION_NUM >= 0x075500
    lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    lib.easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    lib.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(c, CURLOPT_MAXREDIRS, request.maxRedirects);
    // easy_setopt is variadic and reads a long for these options, so the cast is needed wherever
    // count() has another type.
    lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easy_setopt(c, CURLOPT_USERAGENT, "starhop");
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    lib.easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    lib.easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    // libcurl calls the progress function only when this is 0; without it, cancel would go
    // unnoticed during a transfer.
    lib.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = lib.easy_perform(c);
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // CURLE_OK means the exchange finished, whatever the server said: a 404 is Completed with
    // status 404 and keeps its body.
    if (code == CURLE_OK) {
        response.outcome = HttpOutcome::Completed;
        return response;
    }
    response.error = errorBuffer[0] != '\0' ? errorBuffer : lib.easy_strerror(code);
    // Tested before the code, because the stop forced by OnBody reaches here as a plain write
    // error and would otherwise end as Failed.
    if (transfer.tooLarge) {
        response.outcome = HttpOutcome::BodyTooLarge;
        response.error = "the body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.outcome = HttpOutcome::TimedOut;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.outcome = HttpOutcome::Cancelled;
    } else {
        response.outcome = HttpOutcome::Failed;
    }
    // A cut-off answer is not an answer.
    response.body.clear();
    return response;
}

} // namespace platform
