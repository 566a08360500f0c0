#pragma once

#include "services/ads/ads_type.hpp"

#include "core/game_event.hpp"

namespace Zelmar::Ads {

// Raised when it has closed, or failed to display.
class AdsCloseEvent final : public Core::GameEvent {
public:
    AdsType adsType = AdsType::Banner;
};

} // namespace Zelmar::Ads
