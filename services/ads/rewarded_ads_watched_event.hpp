#pragma once

#include "core/game_event.hpp"

namespace Zelmar::Ads {

// Declared for listeners of the package; nothing raises it.
class RewardedAdsWatchedEvent final : public Core::GameEvent {};

} // namespace Zelmar::Ads
