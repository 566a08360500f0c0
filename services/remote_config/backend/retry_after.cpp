/*
 * Turns a Retry-After value into a wait in seconds, and that wait into an instant on the caller's
 * clock. Until first converts its local time to UTC, because Seconds compares HTTP dates in UTC.
 */
#include "services/remote_config/backend/retry_after.hpp"

#include "services/remote_config/remote_config_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace Zelmar::RemoteConfig {

std::optional<double> RetryAfter::Seconds(std::string_view value, std::time_t nowUtc) {
    const std::string_view text = RemoteConfigText::Trim(value);
    if (text.empty()) {
        return std::nullopt;
    }
    // Only bare digits count as a delay; "-5" or "1.5" falls through to the date formats and ends
    // as nullopt.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        uint64_t seconds = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (ec == std::errc::result_out_of_range) {
            // A delay beyond any clock: as good as "never".
            return 1e18;
        }
        if (ec != std::errc() || ptr != text.data() + text.size()) {
            return std::nullopt;
        }
        return static_cast<double>(seconds);
    }
    const std::string copy(text);
    for (const char* format :
         {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %d %H:%M:%S %Y"}) {
        // Fresh for each format, since a failed strptime may leave some fields filled.
        std::tm parts{};
        const char* end = ::strptime(copy.c_str(), format, &parts);
        // The whole text must match; anything after the date rejects it.
        if (end != nullptr && *end == '\0') {
            const std::time_t at = ::timegm(&parts);
            // A date already past means no wait.
            return std::max(0.0, static_cast<double>(at - nowUtc));
        }
    }
    return std::nullopt;
}

std::optional<engine::DateTime> RetryAfter::Until(std::string_view value, engine::DateTime now) {
    // The date-time counts local seconds: its fields, read back through the
    // local time zone, give the instant it stands for.
    const double whole = std::floor(now.seconds);
    const auto localSeconds = static_cast<std::time_t>(whole);
    std::tm parts{};
    if (::gmtime_r(&localSeconds, &parts) == nullptr) {
        return std::nullopt;
    }
    // gmtime_r marks the time as not daylight saving; -1 makes mktime work that out for the local
    // zone.
    parts.tm_isdst = -1;
    const std::time_t nowUtc = std::mktime(&parts);
    if (nowUtc == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    const std::optional<double> wait = Seconds(value, nowUtc);
    if (!wait) {
        return std::nullopt;
    }
    // Seconds succeeded, so the text is not empty. From 1000.4, "120" ends at 1120.4, while a date
    // 10 seconds after the whole second waits 9.6 and ends at 1010.0.
    const std::string_view text = RemoteConfigText::Trim(value);
    if (std::isdigit(static_cast<unsigned char>(text.front()))) {
        return now.AddSeconds(*wait);
    }
    // A date was measured from the whole second; its fraction is gone by.
    return now.AddSeconds(std::max(0.0, *wait - (now.seconds - whole)));
}

} // namespace Zelmar::RemoteConfig
