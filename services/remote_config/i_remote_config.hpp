#pragma once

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
};

} // namespace Zelmar::RemoteConfig
