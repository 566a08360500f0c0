#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class HttpOutcome {
    Completed,    // an answer arrived; see status
    TimedOut,     // connect or total time-out
    BodyTooLarge, // the body passed the request's limit
    Cancelled,    // the client was shut down first
    Failed,       // anything else the transport reports (DNS, TLS, redirects…)
};

const char* HttpOutcomeName(HttpOutcome outcome);

// What a request ended with. Headers belong to the final answer of a
// redirect chain; their names are lower-cased.
struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;

    // The value of the last header of that (lower-case) name, or nullptr.
    const std::string* Header(std::string_view lowerCaseName) const {
        const std::string* found = nullptr;
        for (const auto& [name, value] : headers) {
            if (name == lowerCaseName) {
                found = &value;
            }
        }
        return found;
    }
};

} // namespace platform
