#pragma once

#include "core/game_event.hpp"

namespace Zelmar::RemoteConfig {

// Raised once, when the start-up fetch has ended.
class RemoteConfigFetched final : public Core::GameEvent {
public:
    // True when server values were fetched and applied.
    bool IsSuccess = false;
};

} // namespace Zelmar::RemoteConfig
