#pragma once

#include "services/ads/ads_config.hpp"
#include "services/ads/ads_network_config.hpp"
#include "services/ads/i_ads_module.hpp"
#include "services/ads/sdk/simulated_network_settings.hpp"

#include "engine/json_fault.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Zelmar::Ads {

class AdManager;

// The authored advertising settings (data/ads.json): the manager's editor
// values (fake mode, network, initial pacing, ad unit ids, SDK key) and the
// simulated network's timings. Every member is optional; an absent one keeps
// its default.
//
//   {"isFakeAds": false,
//    "adsNetworkConfig": {"adsModule": "ApplovinMax", "extras": ["<sdk key>"]},
//    "adsConfig": {"shouldShowBanner": true, "bannerPos": "Bottom",
//                  "bannerBackgroundColor": "#00000000", …},
//    "AndroidUnitId": {"Banner": "…", "Interstitial": "…", "Rewarded": "…", "AppOpen": "…"},
//    "IOSUnitId": {…},
//    "simulatedNetwork": {"loadDelaySeconds": 2.0, "fillRate": 0.9,
//                         "loadFailureRate": 0.05, …}}
class AdsSettings final {
public:
    static constexpr std::string_view DEFAULT_PATH = "ads.json";

    bool isFakeAds = false;
    AdsNetworkConfig adsNetworkConfig;
    AdsConfig adsConfig;
    IAdsModule::UnitIds AndroidUnitId;
    IAdsModule::UnitIds IOSUnitId;
    SimulatedNetworkSettings simulatedNetwork;

    // False with a fault for every bad member; `out` is then untouched.
    static bool FromJson(const nlohmann::json& document, AdsSettings& out,
                         std::vector<engine::JsonFault>& faults, std::string_view file = DEFAULT_PATH);
    // The same, with `error` the text of the first fault.
    static bool FromJson(const nlohmann::json& document, AdsSettings& out, std::string& error);
    // A file under the data directory; a missing or malformed file gives the
    // defaults (no SDK key, so the network stays off) and an error line.
    static AdsSettings Load(std::string_view relativePath = DEFAULT_PATH);

    // Copies the manager's editor values onto it.
    void ApplyTo(AdManager& manager) const;
};

} // namespace Zelmar::Ads
