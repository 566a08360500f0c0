#pragma once

#include "services/ads/ads_type.hpp"
#include "services/ads/sdk/max_sdk_types.hpp"

#include "engine/math/color.hpp"

#include <string>

namespace Zelmar::Ads {

// The full-screen advertisement on screen, as a renderer draws it: its kind,
// the seconds left on its countdown and whether its close button works.
struct AdOverlayState {
    bool visible = false;
    AdsType kind = AdsType::Interstitial;
    std::string adUnitId;
    float remainingSeconds = 0.0f;
    bool closeAvailable = false;
};

// The banner as a renderer draws it.
struct AdBannerState {
    bool created = false;
    bool visible = false;
    std::string adUnitId;
    MaxBannerPosition position = MaxBannerPosition::BottomCenter;
    engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Zelmar::Ads
