#pragma once

#include "engine/wall_clock.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zelmar::RemoteConfig {

// The text rules the table's defaults are read with.
class RemoteConfigText final {
public:
    // Without leading and trailing white space.
    static std::string_view Trim(std::string_view text);
    static std::string ToLower(std::string_view text);
    static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
    // A signed decimal 32-bit integer, optional sign, nothing else around it.
    static std::optional<int32_t> ParseInt32(std::string_view text);
    // "true" or "false" exactly (callers lower-case first).
    static std::optional<bool> ParseBool(std::string_view text);
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
    // "2025-01-01 12:00:00": a local date-time as the log shows it.
    static std::string DateTimeText(engine::DateTime time);

    RemoteConfigText() = delete;
};

} // namespace Zelmar::RemoteConfig
