#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the stored settings with a default, telling a value of the wrong kind
// from a missing one: a wrong-kind value reads as the default and writes one
// error line, so one damaged key never costs the rest of a profile.
class StoredValueReader final {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
};
