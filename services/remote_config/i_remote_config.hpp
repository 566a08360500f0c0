#pragma once

#include "services/remote_config/remote_config_type.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Zelmar::RemoteConfig {

// A remote-configuration back-end: starts the fetch and reads server values.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void Init() = 0;
    virtual int32_t GetIntValue(std::string_view key) = 0;
    virtual std::string GetStringValue(std::string_view key) = 0;
    virtual bool GetBoolValue(std::string_view key) = 0;
    // Why the server's value of `key` cannot be read as `type` (for example
    // "lots" for an INT), or "" when it can or the server does not define the
    // key. Such a value is not applied: the in-app value stays.
    virtual std::string ValueProblem(std::string_view /*key*/, RemoteConfigType /*type*/) { return {}; }
};

} // namespace Zelmar::RemoteConfig
