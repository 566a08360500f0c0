/*
 * Provides the small text conversions used for settings and log lines. The parsers accept a text
 * as a whole or return an empty optional, so the caller decides what a bad value means. They do
 * not trim or change case themselves.
 */
#include "services/remote_config/remote_config_text.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Zelmar::RemoteConfig {

std::string_view RemoteConfigText::Trim(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative char values other than EOF.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string RemoteConfigText::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<int32_t> RemoteConfigText::ParseInt32(std::string_view text) {
    // from_chars takes a minus but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and be read as -5. "+5" passes and gives 5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12a" stops at the letter, so ptr falls short of end; "2147483648" sets ec because it
    // exceeds the 32-bit range.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> RemoteConfigText::ParseBool(std::string_view text) {
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

// Rounds down instead of towards zero: -0.5 becomes -1, the last second of 1969, not the first of
// 1970.
std::string RemoteConfigText::DateTimeText(engine::DateTime time) {
    // The seconds already count local time, so they are broken down as UTC.
    const auto whole = static_cast<std::time_t>(std::floor(time.seconds));
    std::tm parts{};
    if (::gmtime_r(&whole, &parts) == nullptr) {
        // Reached when the year does not fit in std::tm; the raw seconds are shown instead.
        return std::to_string(time.seconds);
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace Zelmar::RemoteConfig
