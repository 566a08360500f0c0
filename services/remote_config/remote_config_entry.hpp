#pragma once

#include "services/remote_config/remote_config_type.hpp"

#include <cstdint>
#include <string>

namespace Zelmar::RemoteConfig {

// One row of the authored table.
class RemoteConfigEntry final {
public:
    std::string key;
    RemoteConfigType type = RemoteConfigType::BOOL;
    // As authored; read trimmed and lower-cased for BOOL and INT.
    std::string defaultValue;
    // The live value as text: "True"/"False", decimal, or the string.
    std::string value;

    bool IsValidDefaultValue() const;
    void SetValue(bool v);
    void SetValue(int32_t v);
    void SetValue(std::string v);
    // A literal would otherwise pick the bool overload.
    void SetValue(const char* v) { SetValue(std::string(v)); }
};

} // namespace Zelmar::RemoteConfig
