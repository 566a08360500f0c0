#pragma once

#include "services/remote_config/remote_config_entry.hpp"
#include "services/remote_config/remote_config_value.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zelmar::RemoteConfig {

// The authored remote-configuration table and the live values built from it.
// Authored in data/remote_config.json (see RemoteConfigDataReader).
class RemoteConfigData final {
public:
    // Fetch from the server at start-up, or keep the defaults only.
    bool isGetRemoteConfig = false;
    std::vector<RemoteConfigEntry> RemoteConfigList;
    // Rebuilt at every start-up, never stored.
    std::map<std::string, RemoteConfigValue, std::less<>> RemoteConfigDict;

    // Rebuilds RemoteConfigDict from the defaults; an unparsable BOOL or INT
    // default leaves its key out.
    void SetDefaultValue();

    // The authoring check. A missing (null) or empty list is valid and leaves
    // `message` alone; otherwise `message` names the first faulty element, or
    // is empty when every element passes.
    static bool IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>* list, std::string& message);
};

} // namespace Zelmar::RemoteConfig
