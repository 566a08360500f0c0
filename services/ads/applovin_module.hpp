#pragma once

#include "services/ads/i_ads_module.hpp"
#include "services/ads/sdk/i_max_sdk.hpp"

#include "engine/object.hpp"

#include <functional>
#include <memory>

namespace Zelmar::Ads {

// The AppLovin MAX module: loads on the manager's load check, shows on
// request, keeps each kind's after-advertisement callback until it closes
// and reports starts, closes and revenue to the manager. No pacing here.
class ApplovinModule final : public IAdsModule {
public:
    using SdkFactory = std::function<std::unique_ptr<IMaxSdk>()>;

    // Over the SDK the factory makes (the simulated network by default).
    ApplovinModule();
    explicit ApplovinModule(std::unique_ptr<IMaxSdk> sdk);
    ApplovinModule(const ApplovinModule&) = delete;
    ApplovinModule& operator=(const ApplovinModule&) = delete;

    // What the default constructor uses; an empty factory restores the
    // simulated network with the authored settings.
    static void SetSdkFactory(SdkFactory factory);

    void Init(AdManager& manager, const UnitIds& androidUnitIds, const UnitIds& iosUnitIds,
              const std::vector<std::string>& others) override;
    bool IsInterstitalAdsLoaded() override;
    bool ShowInterAds(Callback onInterClosed) override;
    void InitializeBannerAds() override;
    void ShowBanner(BannerPos bannerPos) override;
    void HideBanner(BannerPos bannerPos) override;
    bool IsRewardAdsLoaded() override;
    bool ShowRewardAds(Callback onRewardClose, Callback onRewardAdSkip) override;
    void CheckLoadAds() override;
    bool IsAppOpenAdsLoaded() override;
    bool ShowAppOpenAds(Callback onAppOpenClose) override;

    static MaxBannerPosition ToMaxPosition(BannerPos pos);

    IMaxSdk& sdk() { return *sdk_; }

    Callback onRewardAdsSkip;
    Callback onRewardAdsClosed;
    Callback onInterAdsClosed;
    Callback onAppOpenAdsClosed;
    bool IsRewarded = false;
    engine::Ref<AdManager> adManger;
    UnitIds adsUnitIds;

private:
    const std::string& UnitId(AdsType type) const;
    void OnSdkInitialized();
    void LoadInterstitial();
    void LoadRewarded();
    void LoadAppOpen();
    void RewardedClosed();
    void RevenuePaid(const MaxAdInfo& info);
    void Subscribe();

    std::unique_ptr<IMaxSdk> sdk_;
};

} // namespace Zelmar::Ads
