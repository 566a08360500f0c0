#pragma once

#include <cstdint>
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
    // Of the loads that complete, this share fails with a network error...
    float loadFailureRate = 0.0f;
    // ...and of the rest this share finds an advertisement; the others end
    // with no fill. Both are drawn from the network's own generator so the
    // game's random sequence is untouched by how often ads load.
    float fillRate = 1.0f;
    // Seeds that generator; the game passes its own seed, so a seeded run
    // meets the same failures every time.
    uint32_t seed = 0;
};

} // namespace Zelmar::Ads
