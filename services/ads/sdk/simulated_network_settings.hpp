#pragma once

#include <string>

namespace Zelmar::Ads {

// Timings and revenues of the simulated ad network (authored in data/ads.json).
struct SimulatedNetworkSettings {
    float initDelaySeconds = 0.5f;
    float loadDelaySeconds = 2.0f;
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;
    float appOpenSeconds = 5.0f;
    // A rewarded advertisement can be left before its end, without reward.
    bool rewardedSkippable = true;
    double interstitialRevenue = 0.0025;
    double rewardedRevenue = 0.012;
    double appOpenRevenue = 0.0015;
    double bannerRevenue = 0.0003;
    // A visible banner reports revenue once per this many seconds.
    float bannerRevenueIntervalSeconds = 30.0f;
    std::string networkName = "Simulated";
};

} // namespace Zelmar::Ads
