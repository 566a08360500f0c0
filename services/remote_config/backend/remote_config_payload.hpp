#pragma once

#include "services/remote_config/remote_config_entry.hpp"
#include "services/remote_config/remote_config_value.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmar::RemoteConfig {

// A whole answer of a remote-configuration source, read the way a fetch
// applies it: the JSON document, then each key of the table read with its
// type. One call from bytes to values and warnings, for tools and fuzzing.
class RemoteConfigPayload final {
public:
    struct Result {
        bool parsed = false;
        std::string error; // why the document was refused, when not parsed
        // The table's keys the answer sets, with their typed values (INT
        // narrowed to its low 32 bits).
        std::map<std::string, RemoteConfigValue, std::less<>> values;
        // One per key whose value has another kind: its in-app value stays.
        std::vector<std::string> warnings;
    };

    static Result Read(std::string_view bytes, const std::vector<RemoteConfigEntry>& table);
    // The warning for `key`, whose server value has `problem`.
    static std::string Warning(std::string_view key, std::string_view problem);

    RemoteConfigPayload() = delete;
};

} // namespace Zelmar::RemoteConfig
