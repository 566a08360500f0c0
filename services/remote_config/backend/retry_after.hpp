#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace Zelmar::RemoteConfig {

// The HTTP Retry-After header: delay seconds ("120") or an HTTP date
// ("Wed, 21 Oct 2015 07:28:00 GMT", also the two obsolete date forms).
class RetryAfter final {
public:
    // Seconds to wait from `nowUtc`, never negative; nullopt when the value
    // is neither form.
    static std::optional<double> Seconds(std::string_view value, std::time_t nowUtc);

    RetryAfter() = delete;
};

} // namespace Zelmar::RemoteConfig
