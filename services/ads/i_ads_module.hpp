#pragma once

#include "services/ads/ads_type.hpp"
#include "services/ads/banner_pos.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zelmar::Ads {

class AdManager;

// An ad network behind the manager. Show requests return true when an
// advertisement was started; the callbacks run later, when it closes.
class IAdsModule {
public:
    using Callback = std::function<void()>;
    using UnitIds = std::map<AdsType, std::string>;

    virtual ~IAdsModule() = default;

    virtual void Init(AdManager& manager, const UnitIds& androidUnitIds, const UnitIds& iosUnitIds,
                      const std::vector<std::string>& others) = 0;
    virtual bool IsInterstitalAdsLoaded() = 0;
    virtual bool ShowInterAds(Callback onInterClosed) = 0;
    virtual void InitializeBannerAds() = 0;
    virtual void ShowBanner(BannerPos bannerPos) = 0;
    virtual void HideBanner(BannerPos bannerPos) = 0;
    virtual bool IsRewardAdsLoaded() = 0;
    // Afterwards exactly one of the two runs: onRewardClose when the reward
    // was earned, onRewardAdSkip otherwise.
    virtual bool ShowRewardAds(Callback onRewardClose, Callback onRewardAdSkip) = 0;
    // Starts loading whatever is not ready.
    virtual void CheckLoadAds() = 0;
    virtual bool IsAppOpenAdsLoaded() = 0;
    virtual bool ShowAppOpenAds(Callback onAppOpenClose) = 0;
};

} // namespace Zelmar::Ads
