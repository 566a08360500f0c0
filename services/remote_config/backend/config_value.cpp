/*
 * Reads a setting's text as an integer or a boolean on request and explains why a text does not
 * fit the wanted type. The strict readings give nullopt on a mismatch; the lenient ones build on
 * them and put 0 or false in its place, so a caller that must tell "0" from nonsense needs the
 * strict form or the explanation first.
 */
#include "services/remote_config/backend/config_value.hpp"

#include "services/remote_config/remote_config_text.hpp"

#include "engine/float_from_chars.hpp"

#include <charconv>
#include <cmath>

namespace Zelmar::RemoteConfig {

namespace {

// The decimal digits with their sign, or "" when the text has another form.
std::string_view IntegerText(std::string_view text) {
    std::string_view t = RemoteConfigText::Trim(text);
    // from_chars takes a leading minus but no plus, so the plus is dropped here. "+-5" is refused,
    // because without its plus it would read as the valid "-5".
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') {
            return {};
        }
    }
    return t;
}

} // namespace

std::optional<int64_t> ConfigValue::TryLongValue() const {
    const std::string_view t = IntegerText(text_);
    int64_t value = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value);
    // The reading must reach the end of the text, or "12abc" would pass as 12.
    if (t.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// ProblemAs asks this only after TryLongValue has failed. "9223372036854775808" is caught by the
// integer reading; "1e+20" stops that reading at the 'e' and is left to the floating-point test.
bool ConfigValue::IsOutOfRangeInteger() const {
    const std::string_view t = IntegerText(text_);
    int64_t whole = 0;
    const char* end = t.data() + t.size();
    if (const auto [ptr, ec] = std::from_chars(t.data(), end, whole);
        !t.empty() && ec == std::errc::result_out_of_range && ptr == end) {
        return true;
    }
    // JSON keeps an integer too long for 64 bits as a floating-point number
    // ("1e+20"): still a whole number, just too large.
    double value = 0.0;
    const auto [ptr, ec] = engine::FloatFromChars(t.data(), end, value);
    // The bound is 2^63, one above the largest int64_t.
    return !t.empty() && ec == std::errc() && ptr == end && std::isfinite(value) && std::floor(value) == value &&
           std::fabs(value) >= 9223372036854775808.0;
}

int64_t ConfigValue::LongValue() const {
    return TryLongValue().value_or(0);
}

std::optional<bool> ConfigValue::TryBooleanValue() const {
    const std::string t = RemoteConfigText::ToLower(RemoteConfigText::Trim(text_));
    if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") {
        return true;
    }
    if (t.empty() || t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off") {
        return false;
    }
    return std::nullopt;
}

bool ConfigValue::BooleanValue() const {
    return TryBooleanValue().value_or(false);
}

std::string ConfigValue::ProblemAs(RemoteConfigType type) const {
    const std::string shown = "\"" + text_ + "\"";
    switch (type) {
    case RemoteConfigType::INT:
        if (TryLongValue().has_value()) {
            return {};
        }
        return IsOutOfRangeInteger() ? shown + " is beyond the 64-bit integer range" : shown + " is not a whole number";
    case RemoteConfigType::BOOL:
        return TryBooleanValue().has_value() ? std::string() : shown + " is not a boolean";
    case RemoteConfigType::STRING:
        break;
    }
    return {};
}

} // namespace Zelmar::RemoteConfig
