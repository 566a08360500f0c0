#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace platform {

// One GET request and the limits it runs under. The defaults are the ones a
// game on a phone connection should live with: a server that cannot be
// reached in 5 s, or that has not answered in 10 s, is treated as down.
struct HttpRequest {
    std::string url;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    // Counted as the body arrives, so an endless or oversized answer is cut
    // off instead of being buffered.
    std::size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 3;
};

} // namespace platform
