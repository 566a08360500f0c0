/*
 * Tags an entry's value type, which selects the getter used after a fetch.
 */
#pragma once

#include <cstdint>

namespace Zelmar::RemoteConfig {

enum class RemoteConfigType : int32_t { BOOL = 0, INT = 1, STRING = 2 };

} // namespace Zelmar::RemoteConfig
