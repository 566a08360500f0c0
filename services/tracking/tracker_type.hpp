/*
 * Selects which tracker class TrackingManager::Init creates for each configured entry.
 */
#pragma once

#include <cstdint>

namespace Zelmar::Tracking {

enum class TrackerType : uint8_t { Firebase = 0, Facebook = 1, GameAnalytic = 2 };

} // namespace Zelmar::Tracking
