#pragma once

#include "services/remote_config/remote_config_data.hpp"

#include "engine/json_fault.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmar::RemoteConfig {

// Reads the authored table:
//   {"isGetRemoteConfig": true,
//    "RemoteConfigList": [{"key": "level_data", "type": "INT", "defaultValue": "0"}, …]}
// "type" is "BOOL", "INT" or "STRING" (or 0, 1, 2).
class RemoteConfigDataReader final {
public:
    static constexpr std::string_view DEFAULT_PATH = "remote_config.json";

    // False with a fault for every bad member when the document is not a
    // table; the rows read so far are kept out of `out`.
    static bool FromJson(const nlohmann::json& document, RemoteConfigData& out,
                         std::vector<engine::JsonFault>& faults, std::string_view file = DEFAULT_PATH);
    // The same, with `error` the text of the first fault.
    static bool FromJson(const nlohmann::json& document, RemoteConfigData& out, std::string& error);
    // A file under the data directory. A missing or malformed file gives an
    // empty table with the fetch off, and an error line; a table that fails
    // the authoring check is used as it is, with its message as an error line.
    static std::shared_ptr<RemoteConfigData> Load(std::string_view relativePath = DEFAULT_PATH);
    // What the game's keys (RemoteConfigParameters) miss in the table: one
    // text per key that is absent or has another type than its getter reads.
    static std::vector<std::string> GameKeyFaults(const RemoteConfigData& data);

    RemoteConfigDataReader() = delete;
};

} // namespace Zelmar::RemoteConfig
