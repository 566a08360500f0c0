#pragma once

#include "services/remote_config/remote_config_entry.hpp"

#include <string>
#include <utility>

namespace servicetest {

// One entry of a remote configuration list as a game's table declares it.
inline Zelmar::RemoteConfig::RemoteConfigEntry Entry(std::string key, Zelmar::RemoteConfig::RemoteConfigType type,
                                                     std::string def) {
    Zelmar::RemoteConfig::RemoteConfigEntry e;
    e.key = std::move(key);
    e.type = type;
    e.defaultValue = std::move(def);
    return e;
}

} // namespace servicetest
