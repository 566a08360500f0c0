/*
 * Tells how far the fetch has got; FetchFinish also covers a fetch that is switched off.
 */
#pragma once

#include <cstdint>

namespace Zelmar::RemoteConfig {

enum class RemoteFetchStatus : int32_t { NotFetch = 0, Fetching = 1, FetchFinish = 2 };

} // namespace Zelmar::RemoteConfig
