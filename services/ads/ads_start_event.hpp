#pragma once

#include "services/ads/ads_type.hpp"

#include "core/game_event.hpp"

namespace Zelmar::Ads {

// Raised when an interstitial, rewarded or app-open advertisement has started.
class AdsStartEvent final : public Core::GameEvent {
public:
    AdsType adsType = AdsType::Banner;
};

} // namespace Zelmar::Ads
