#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Zelmar::RemoteConfig {

// A live setting: the typed value a getter hands out.
using RemoteConfigValue = std::variant<bool, int32_t, std::string>;

} // namespace Zelmar::RemoteConfig
