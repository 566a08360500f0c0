#pragma once

#include "services/ads/ads_type.hpp"

#include "core/game_event.hpp"
#include <nlohmann/json.hpp>

namespace Zelmar::Ads {

// Raised when it has closed, or failed to display.
class AdsCloseEvent final : public Core::GameEvent {
public:
    AdsType adsType = AdsType::Banner;
    void Describe(nlohmann::json& fields) const override { fields["adsType"] = AdsTypeName(adsType); }
};

} // namespace Zelmar::Ads
