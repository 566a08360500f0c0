/*
 * Gives each advertisement kind its fixed text for traces and events. The settings compare JSON
 * keys with the same texts, so renaming one changes the accepted file format.
 */
#include "services/ads/ads_type.hpp"

namespace Zelmar::Ads {

const char* AdsTypeName(AdsType type) {
    switch (type) {
    case AdsType::Banner:
        return "Banner";
    case AdsType::Interstitial:
        return "Interstitial";
    case AdsType::Rewarded:
        return "Rewarded";
    case AdsType::AppOpen:
        return "AppOpen";
    case AdsType::MRec:
        return "MRec";
    }
    return "Unknown";
}

} // namespace Zelmar::Ads
