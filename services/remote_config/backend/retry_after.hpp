#pragma once

#include "engine/wall_clock.hpp"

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
    // When the wait ends on the clock `now` was read from: a date is measured
    // against that same clock's now, never against another clock.
    static std::optional<engine::DateTime> Until(std::string_view value, engine::DateTime now);

    RetryAfter() = delete;
};

} // namespace Zelmar::RemoteConfig
