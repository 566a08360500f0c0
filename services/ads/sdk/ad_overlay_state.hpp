#pragma once

#include "services/ads/ads_type.hpp"
#include "services/ads/sdk/max_sdk_types.hpp"

#include "engine/math/color.hpp"

#include <string>

namespace Zelmar::Ads {

// The full-screen advertisement on screen, as a renderer draws it: its kind,
// the seconds left on its countdown and what its button does. A rewarded
// advertisement counts down until its reward is earned; before that its
// button (when the network lets it be left early) skips it without reward,
// and only then does it offer the close.
struct AdOverlayState {
    bool visible = false;
    AdsType kind = AdsType::Interstitial;
    std::string adUnitId;
    float remainingSeconds = 0.0f;
    // The button closes the advertisement (the countdown is over).
    bool closeAvailable = false;
    // The button leaves a rewarded advertisement early, forfeiting the reward.
    bool skipAvailable = false;
    bool rewardEarned = false;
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
