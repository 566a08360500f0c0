/*
 * Puts the advertising SDK behind an interface, so the ad module can run over whichever
 * implementation it is given. Loads and shows return nothing: their outcome arrives through the
 * lists in Callbacks(), while the readiness queries can be polled before a show. Each request
 * names its unit by id.
 */
#pragma once

#include "services/ads/sdk/max_sdk_types.hpp"

#include "engine/math/color.hpp"

#include <string>

namespace Zelmar::Ads {

// The AppLovin MAX mediation SDK as the ad module uses it. Advertisements are
// shown with no placement and no custom data.
class IMaxSdk {
public:
    // ApplovinModule owns its SDK through a pointer to this interface, so destruction has to reach
    // the implementation.
    virtual ~IMaxSdk() = default;

    // A mutable reference, so that callers can register their handlers on the lists.
    virtual MaxSdkCallbacks& Callbacks() = 0;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;
};

} // namespace Zelmar::Ads
