#include "services/remote_config/backend/config_value.hpp"

#include "services/remote_config/remote_config_text.hpp"

#include <charconv>

namespace Zelmar::RemoteConfig {

int64_t ConfigValue::LongValue() const {
    std::string_view t = RemoteConfigText::Trim(text_);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') {
            return 0;
        }
    }
    int64_t value = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value);
    if (t.empty() || ec != std::errc() || ptr != end) {
        return 0;
    }
    return value;
}

bool ConfigValue::BooleanValue() const {
    const std::string t = RemoteConfigText::ToLower(RemoteConfigText::Trim(text_));
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

} // namespace Zelmar::RemoteConfig
