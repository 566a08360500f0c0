#pragma once

#include "engine/wall_clock.hpp"

namespace Zelmar::RemoteConfig {

// How a finished fetch task ended.
enum class FetchTaskStatus { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };

// Why the last fetch failed; Invalid when it did not fail or never ran.
enum class FetchFailureReason { Invalid, Throttled, Error };

// The service's record of its last fetch. Times are local wall-clock times.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    engine::DateTime throttledEndTime{};
    engine::DateTime fetchTime{};
};

} // namespace Zelmar::RemoteConfig
