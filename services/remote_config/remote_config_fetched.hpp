#pragma once

#include "core/game_event.hpp"
#include <nlohmann/json.hpp>

namespace Zelmar::RemoteConfig {

// Raised once, when the start-up fetch has ended.
class RemoteConfigFetched final : public Core::GameEvent {
public:
    // True when server values were fetched and applied.
    bool IsSuccess = false;
    void Describe(nlohmann::json& fields) const override { fields["IsSuccess"] = IsSuccess; }
};

} // namespace Zelmar::RemoteConfig
