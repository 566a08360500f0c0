#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the stored settings with a default, telling a value of the wrong kind
// from a missing one: a wrong-kind value reads as the default and writes one
// error line, so one damaged key never costs the rest of a profile. Before
// the default can be saved over it, the file as loaded is kept aside.
class StoredValueReader final {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // For a reader that found part of a value unusable (a list entry): keeps
    // the file as loaded aside, once per load, with one error line saying
    // `what` was damaged and where the copy is.
    static void KeepDamagedFile(std::string_view what);
};
