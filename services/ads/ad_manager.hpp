#pragma once

#include "services/ads/ads_close_event.hpp"
#include "services/ads/ads_config.hpp"
#include "services/ads/ads_network_config.hpp"
#include "services/ads/ads_rev_paid_event.hpp"
#include "services/ads/ads_start_event.hpp"
#include "services/ads/i_ads_module.hpp"

#include "core/serialized_singleton.hpp"
#include "core/singleton_attribute.hpp"
#include "engine/wall_clock.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zelmar::Ads {

// The game's one door to advertisements. Callers ask for an advertisement and
// pass what is to happen afterwards; the manager applies the pacing (time
// between interstitials, the pause after an earned reward, a rewarded
// advertisement in place of every n-th interstitial, time between app-open
// advertisements), keeps the network loading and turns its notifications
// into AdsStartEvent, AdsCloseEvent and AdsRevPaidEvent on the bus.
//
// Pacing uses the local wall clock (engine::WallClock); the load check runs
// on real frame time.
class AdManager final : public Core::SerializedSingleton<AdManager> {
public:
    static inline const Core::SingletonAttribute SINGLETON_ATTRIBUTE{"AdManger", true};
    using Callback = IAdsModule::Callback;
    using UnitIds = IAdsModule::UnitIds;

    // Set-up when the manager wakes: pacing reference, module, network init.
    void Init() override;

    // Replaces the settings in force (the interstitial gap follows at the
    // next close or start step, not now).
    void SetAdsConfig(const AdsConfig& config);

    void ShowBanner(BannerPos bannerPos);
    void HideBanner(BannerPos bannerPos);
    // closeCallback runs when the interstitial closes, or at once when none
    // is shown. When a rewarded advertisement stands in for it, closeCallback
    // runs when that closes, watched to the end or not.
    void ShowInterstitialAds(Callback closeCallback);
    // True when the reward is granted now (fake mode) or an advertisement was
    // started; closeRewardCallback runs when the reward is earned.
    bool ShowRewardedVideo(Callback closeRewardCallback, Callback skipRewardCallback = {},
                           std::string_view placement = {});
    bool ShowAppOpenAds(bool checkIntervalTime, Callback closeCallback);

    void SetShouldShowBanner(bool b);
    void CheckShowBanner();
    void SetShouldShowInter(bool b) { adsConfig.shouldShowInter = b; }
    void SetShouldShowAppOpen(bool b) { adsConfig.shouldShowAppOpen = b; }
    void SetNextInterTime(bool isAfterReward);
    bool CanInterstitalAdsShow();
    bool IsInterstitalAdsLoaded();
    bool IsRewardAdsLoaded();
    bool IsRewardedVideoLoaded() { return IsRewardAdsLoaded(); }
    bool IsAppOpenAdsLoaded();

    // Notifications from the module.
    void OnInterStarted();
    void OnInterClosed();
    void OnRewardedStarted();
    void OnRewardedClosed();
    void OnAppOpenStarted();
    void OnAppOpenClose();
    void ResetAdsParameter();
    void OnAdsRevPaid(const std::string& adPlatform, const std::string& adSource, const std::string& currency,
                      const std::string& adFormat, const std::string& unitId, double adRev);

    std::unique_ptr<IAdsModule> CreateAdModule(AdsModuleType adsModuleType);

    // The build's development switch (--ads fake / simulated): when set, it
    // overrides the authored isFakeAds wherever set-up, start and
    // SetAdsConfig apply it.
    static void SetFakeAdsOverride(std::optional<bool> fake);
    static std::optional<bool> FakeAdsOverride();

    const UnitIds& IosUnitId() const { return IOSUnitId; }
    void SetIosUnitId(UnitIds ids) { IOSUnitId = std::move(ids); }
    IAdsModule* adsModule() const { return _adsModule.get(); }

    // Editor settings (authored in data/ads.json, applied by the template).
    bool isFakeAds = false;
    AdsNetworkConfig adsNetworkConfig;
    AdsConfig adsConfig;
    UnitIds AndroidUnitId;
    UnitIds IOSUnitId;

    // Pacing state, in memory only.
    engine::DateTime lastTimeShowInter{};
    float loadAdsTimer = 0.0f;
    float nextInterTime = 0.0f;
    engine::DateTime lastTimePause{-1.0e300};
    bool isInterOrRewardShowing = false;
    int32_t interCount = 0;

    AdsStartEvent adsStartEvent;
    AdsCloseEvent adsCloseEvent;
    AdsRevPaidEvent adsRevPaidEvent;

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void ApplyFakeAdsOverride();
    double SecondsSinceLastInter() const;
    bool CheckShowInterWhenNoReward(Callback closeRewardCallback);

    std::unique_ptr<IAdsModule> _adsModule;
};

} // namespace Zelmar::Ads
