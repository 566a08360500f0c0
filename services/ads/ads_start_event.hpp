#pragma once

#include "services/ads/ads_type.hpp"

#include "core/game_event.hpp"
#include <nlohmann/json.hpp>

namespace Zelmar::Ads {

// Raised when an interstitial, rewarded or app-open advertisement has started.
class AdsStartEvent final : public Core::GameEvent {
public:
    AdsType adsType = AdsType::Banner;
    void Describe(nlohmann::json& fields) const override { fields["adsType"] = AdsTypeName(adsType); }
};

} // namespace Zelmar::Ads
