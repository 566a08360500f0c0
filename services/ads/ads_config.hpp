#pragma once

#include "services/ads/banner_pos.hpp"

#include "engine/math/color.hpp"

#include <cstdint>

namespace Zelmar::Ads {

// The pacing and switches in force. A new one has every field zero or false
// (the banner background is transparent black).
struct AdsConfig {
    bool isTestAds = false;
    // Seconds between load checks; 0 checks every frame.
    float checkLoadAdsInterval = 0.0f;
    bool shouldShowBanner = false;
    BannerPos bannerPos = BannerPos::Top;
    engine::Color bannerBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool shouldShowAppOpen = false;
    float appOpenAdsInterval = 0.0f;
    bool shouldShowInter = false;
    float interAdsIntervalTime = 0.0f;
    float interAfterRewardTime = 0.0f;
    bool isShowInterWhenNoReward = false;
    int32_t rewardReplaceInterCount = 0;
};

} // namespace Zelmar::Ads
