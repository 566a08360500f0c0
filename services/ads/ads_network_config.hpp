#pragma once

#include "services/ads/ads_module_type.hpp"

#include <string>
#include <vector>

namespace Zelmar::Ads {

struct AdsNetworkConfig {
    AdsModuleType adsModule = AdsModuleType::ApplovinMax;
    // Handed to the module; for AppLovin MAX the first element is the SDK key.
    std::vector<std::string> extras;
};

} // namespace Zelmar::Ads
