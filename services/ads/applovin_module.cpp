/*
 * Connects AdManager to the MAX SDK interface in both directions. Show and load requests look up
 * the unit id of the kind and go to sdk_; SDK notifications come back through the handlers added
 * in Init and Subscribe, which write a trace, run the stored callback and inform the manager.
 * There is one callback slot per purpose, filled by a successful show and run when the
 * advertisement closes. Loading starts once the SDK reports that it is initialised, and
 * CheckLoadAds later refills what is not ready.
 */
#include "services/ads/applovin_module.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/ads/ad_trace.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::Ads {

namespace {

// Built on first use, so a factory can be registered at any moment before the first module is
// made.
ApplovinModule::SdkFactory& FactorySlot() {
    static ApplovinModule::SdkFactory factory;
    return factory;
}

// An empty factory, or one that returns null, falls back to the simulated SDK, so the default
// constructor always has an SDK to work with.
std::unique_ptr<IMaxSdk> MakeSdk() {
    if (const auto& factory = FactorySlot()) {
        if (auto sdk = factory()) {
            return sdk;
        }
    }
    return std::make_unique<SimulatedMaxSdk>();
}

void TraceNotification(AdsType type, const char* event, const std::string& adUnitId) {
    AdTrace::Write(
        {{"source", "network"}, {"adsType", AdsTypeName(type)}, {"event", event}, {"adUnitId", adUnitId}});
}

// A callback slot may be refilled by the callback itself (a new request);
// the copy keeps the running one alive.
void Run(const IAdsModule::Callback& slot) {
    if (slot) {
        IAdsModule::Callback copy = slot;
        copy();
    }
}

} // namespace

ApplovinModule::ApplovinModule() : ApplovinModule(MakeSdk()) {}

ApplovinModule::ApplovinModule(std::unique_ptr<IMaxSdk> sdk) : sdk_(std::move(sdk)) {}

// Affects only modules built afterwards, since the factory is asked in the default constructor. It
// has to be set before AdManager::Init to have an effect there.
void ApplovinModule::SetSdkFactory(SdkFactory factory) {
    FactorySlot() = std::move(factory);
}

MaxBannerPosition ApplovinModule::ToMaxPosition(BannerPos pos) {
    switch (pos) {
    case BannerPos::Top:
        return MaxBannerPosition::TopCenter;
    case BannerPos::Bottom:
        return MaxBannerPosition::BottomCenter;
    case BannerPos::Left:
        return MaxBannerPosition::CenterLeft;
    case BannerPos::Right:
        return MaxBannerPosition::CenterRight;
    }
    // Reached only by a value outside the enum.
    return MaxBannerPosition::BottomCenter;
}

// Returns a reference, so the missing case needs a string that outlives the call; the static one
// serves for that. An absent kind thus reads as an empty id, which CheckLoadAds tests for.
const std::string& ApplovinModule::UnitId(AdsType type) const {
    static const std::string none;
    auto it = adsUnitIds.find(type);
    return it == adsUnitIds.end() ? none : it->second;
}

void ApplovinModule::Init(AdManager& manager, const UnitIds& androidUnitIds, const UnitIds& iosUnitIds,
                          const std::vector<std::string>& others) {
    // The manager and the unit ids are stored before the SDK starts, because OnSdkInitialized
    // reads both.
    adManger = &manager;
    const bool iPhone =
        engine::Application::platform == "IPhonePlayer" || engine::Application::platform == "iOS";
    // Every platform other than the two iOS names, a desktop run included, takes the Android ids.
    adsUnitIds = iPhone ? iosUnitIds : androidUnitIds;
    engine::Log::Info("Init Applovin");
    // Added before InitializeSdk, so the notification is not missed even if the SDK raises it
    // during that call.
    sdk_->Callbacks().OnSdkInitializedEvent.Add([this] { OnSdkInitialized(); });
    // The test for an empty list is needed because front() on an empty vector is undefined.
    sdk_->SetSdkKey(others.empty() ? std::string() : others.front());
    if (manager.adsConfig.isTestAds) {
        sdk_->SetVerboseLogging(true);
    }
    sdk_->InitializeSdk();
    Subscribe();
}

// Meant to run once per module: added again, the handlers would run callbacks and report revenue
// twice. Those that capture this need the module to outlive the notifications.
void ApplovinModule::Subscribe() {
    MaxSdkCallbacks& c = sdk_->Callbacks();

    c.Interstitial.OnAdLoadedEvent.Add([](const std::string& id, const MaxAdInfo&) {
        TraceNotification(AdsType::Interstitial, "loaded", id);
        engine::Log::Warning("OnInterstitial Loaded " + id);
    });
    // No retry is started here. The next CheckLoadAds finds nothing ready and asks again, so
    // failures are repeated at the check interval and not in a tight loop.
    c.Interstitial.OnAdLoadFailedEvent.Add([](const std::string& id, const MaxErrorInfo& error) {
        TraceNotification(AdsType::Interstitial, "load failed", id);
        engine::Log::Warning("OnInterstitial Failed " + id + " : " + error.message);
    });
    c.Interstitial.OnAdDisplayFailedEvent.Add(
        [this](const std::string& id, const MaxErrorInfo&, const MaxAdInfo&) {
            TraceNotification(AdsType::Interstitial, "display failed", id);
            engine::Log::Warning("OnInterstitial Failed To Displayed");
            // A failed display is treated as a close, so the game waiting for the callback goes
            // on. The callback runs before OnInterClosed and therefore still sees
            // isInterOrRewardShowing set and the old pacing.
            Run(onInterAdsClosed);
            if (AdManager* m = adManger.Get()) {
                m->OnInterClosed();
            }
        });
    c.Interstitial.OnAdHiddenEvent.Add([this](const std::string& id, const MaxAdInfo&) {
        TraceNotification(AdsType::Interstitial, "hidden", id);
        engine::Log::Info("Applovin Inter Closed");
        Run(onInterAdsClosed);
        // The manager is fetched after the callback, which runs game code and may have changed
        // what Get() returns.
        if (AdManager* m = adManger.Get()) {
            m->OnInterClosed();
        }
    });
    c.Interstitial.OnAdClickedEvent.Add([](const std::string& id, const MaxAdInfo&) {
        TraceNotification(AdsType::Interstitial, "clicked", id);
    });
    c.Interstitial.OnAdRevenuePaidEvent.Add(
        [this](const std::string&, const MaxAdInfo& info) { RevenuePaid(info); });

    c.Rewarded.OnAdLoadedEvent.Add(
        [](const std::string& id, const MaxAdInfo&) { TraceNotification(AdsType::Rewarded, "loaded", id); });
    c.Rewarded.OnAdLoadFailedEvent.Add([](const std::string& id, const MaxErrorInfo&) {
        TraceNotification(AdsType::Rewarded, "load failed", id);
        engine::Log::Warning("OnRewardedAdFailedEvent");
    });
    c.Rewarded.OnAdReceivedRewardEvent.Add([this](const std::string& id, const MaxReward&, const MaxAdInfo&) {
        TraceNotification(AdsType::Rewarded, "reward received", id);
        // Only notes that the reward was earned. It is granted in RewardedClosed, when the
        // advertisement has left the screen.
        IsRewarded = true;
    });
    c.Rewarded.OnAdDisplayFailedEvent.Add(
        [this](const std::string& id, const MaxErrorInfo&, const MaxAdInfo&) {
            TraceNotification(AdsType::Rewarded, "display failed", id);
            engine::Log::Warning("OnRewardedAd Failed To Display");
            // ShowRewardAds cleared IsRewarded, so a display failure without a reward event takes
            // the skip path.
            RewardedClosed();
        });
    c.Rewarded.OnAdHiddenEvent.Add([this](const std::string& id, const MaxAdInfo&) {
        TraceNotification(AdsType::Rewarded, "hidden", id);
        engine::Log::Info("Applovin reward Closed");
        RewardedClosed();
    });
    c.Rewarded.OnAdClickedEvent.Add(
        [](const std::string& id, const MaxAdInfo&) { TraceNotification(AdsType::Rewarded, "clicked", id); });
    c.Rewarded.OnAdRevenuePaidEvent.Add(
        [this](const std::string&, const MaxAdInfo& info) { RevenuePaid(info); });

    c.AppOpen.OnAdHiddenEvent.Add([this](const std::string& id, const MaxAdInfo&) {
        TraceNotification(AdsType::AppOpen, "hidden", id);
        engine::Log::Info("Applovin Open App Ads Closed");
        Run(onAppOpenAdsClosed);
        if (AdManager* m = adManger.Get()) {
            m->OnAppOpenClose();
        }
    });
    c.AppOpen.OnAdRevenuePaidEvent.Add(
        [this](const std::string&, const MaxAdInfo& info) { RevenuePaid(info); });
    c.AppOpen.OnAdLoadedEvent.Add([](const std::string& id, const MaxAdInfo&) {
        TraceNotification(AdsType::AppOpen, "loaded", id);
        engine::Log::Warning("On AppOpen Ads Loaded " + id);
    });

    c.Banner.OnAdRevenuePaidEvent.Add(
        [this](const std::string&, const MaxAdInfo& info) { RevenuePaid(info); });
    // Of banner and MRec notifications only revenue is handled; they have no callback slot and
    // raise no start or close event.
    c.MRec.OnAdRevenuePaidEvent.Add([this](const std::string&, const MaxAdInfo& info) { RevenuePaid(info); });
}

// Performs the first load of each kind, so an advertisement can be ready before the first
// CheckLoadAds. The interstitial and app-open loads still depend on their switches.
void ApplovinModule::OnSdkInitialized() {
    AdTrace::Write({{"source", "network"}, {"event", "sdk initialised"}});
    AdManager* m = adManger.Get();
    if (m != nullptr && m->adsConfig.isTestAds) {
        sdk_->ShowMediationDebugger();
    }
    InitializeBannerAds();
    LoadInterstitial();
    LoadRewarded();
    LoadAppOpen();
}

void ApplovinModule::InitializeBannerAds() {
    AdManager* m = adManger.Get();
    if (m == nullptr) {
        return;
    }
    const std::string& id = UnitId(AdsType::Banner);
    // Position and colour are taken from the configuration once, at this point. A later change of
    // adsConfig does not move or recolour the banner.
    sdk_->CreateBanner(id, ToMaxPosition(m->adsConfig.bannerPos));
    sdk_->SetBannerBackgroundColor(id, m->adsConfig.bannerBackgroundColor);
}

// Called by AdManager::Update at the configured interval. A kind is requested only if it has a
// unit id, nothing of it is ready and the network is reachable, so an offline game sends no
// pointless requests.
void ApplovinModule::CheckLoadAds() {
    const bool online =
        engine::Application::internetReachability != engine::NetworkReachability::NotReachable;
    if (!UnitId(AdsType::Interstitial).empty() && !sdk_->IsInterstitialReady(UnitId(AdsType::Interstitial)) &&
        online) {
        LoadInterstitial();
    }
    if (!UnitId(AdsType::Rewarded).empty() && !sdk_->IsRewardedAdReady(UnitId(AdsType::Rewarded)) && online) {
        LoadRewarded();
    }
    if (!UnitId(AdsType::AppOpen).empty() && !sdk_->IsAppOpenAdReady(UnitId(AdsType::AppOpen)) && online) {
        LoadAppOpen();
    }
}

void ApplovinModule::LoadInterstitial() {
    AdManager* m = adManger.Get();
    // Interstitials are also needed as a substitute for a missing rewarded advertisement, so
    // either switch is enough to load one. With both off nothing is fetched.
    if (m == nullptr || !(m->adsConfig.shouldShowInter || m->adsConfig.isShowInterWhenNoReward)) {
        return;
    }
    engine::Log::Info("Applovin Load Inter");
    sdk_->LoadInterstitial(UnitId(AdsType::Interstitial));
}

// Rewarded advertisements have no switch in AdsConfig, so this load is unconditional.
void ApplovinModule::LoadRewarded() {
    sdk_->LoadRewardedAd(UnitId(AdsType::Rewarded));
}

void ApplovinModule::LoadAppOpen() {
    AdManager* m = adManger.Get();
    if (m == nullptr || !m->adsConfig.shouldShowAppOpen) {
        return;
    }
    sdk_->LoadAppOpenAd(UnitId(AdsType::AppOpen));
}

bool ApplovinModule::IsInterstitalAdsLoaded() {
    return sdk_->IsInterstitialReady(UnitId(AdsType::Interstitial));
}

bool ApplovinModule::IsRewardAdsLoaded() {
    return sdk_->IsRewardedAdReady(UnitId(AdsType::Rewarded));
}

bool ApplovinModule::IsAppOpenAdsLoaded() {
    return sdk_->IsAppOpenAdReady(UnitId(AdsType::AppOpen));
}

// False means nothing was started and the callback was not stored, so the caller has to run its
// own copy, as AdManager does. On success the callback replaces the one in the slot.
bool ApplovinModule::ShowInterAds(Callback onInterClosed) {
    engine::Log::Info("Show Inter");
    if (!IsInterstitalAdsLoaded()) {
        return false;
    }
    sdk_->ShowInterstitial(UnitId(AdsType::Interstitial));
    if (AdManager* m = adManger.Get()) {
        m->OnInterStarted();
    }
    onInterAdsClosed = std::move(onInterClosed);
    return true;
}

bool ApplovinModule::ShowRewardAds(Callback onRewardClose, Callback onRewardAdSkip) {
    engine::Log::Info("Show Reward");
    if (!IsRewardAdsLoaded()) {
        return false;
    }
    // Clears the result of the previous advertisement; otherwise an early exit from this one would
    // count as earned.
    IsRewarded = false;
    // The manager is told before the SDK shows anything, so isInterOrRewardShowing is already set
    // when the game loses the foreground.
    if (AdManager* m = adManger.Get()) {
        m->OnRewardedStarted();
    }
    sdk_->ShowRewardedAd(UnitId(AdsType::Rewarded));
    onRewardAdsClosed = std::move(onRewardClose);
    onRewardAdsSkip = std::move(onRewardAdSkip);
    return true;
}

bool ApplovinModule::ShowAppOpenAds(Callback onAppOpenClose) {
    engine::Log::Info("Show App Open");
    if (!IsAppOpenAdsLoaded()) {
        return false;
    }
    IsRewarded = false;
    if (AdManager* m = adManger.Get()) {
        m->OnAppOpenStarted();
    }
    sdk_->ShowAppOpenAd(UnitId(AdsType::AppOpen));
    onAppOpenAdsClosed = std::move(onAppOpenClose);
    return true;
}

// The argument decides whether the banner is shown, not where: it stays at the position given to
// CreateBanner. Left and Right requests are ignored, here and in HideBanner.
void ApplovinModule::ShowBanner(BannerPos bannerPos) {
    if (bannerPos == BannerPos::Top || bannerPos == BannerPos::Bottom) {
        sdk_->ShowBanner(UnitId(AdsType::Banner));
    }
}

void ApplovinModule::HideBanner(BannerPos bannerPos) {
    if (bannerPos == BannerPos::Top || bannerPos == BannerPos::Bottom) {
        sdk_->HideBanner(UnitId(AdsType::Banner));
    }
}

// Common end for a closed and a failed rewarded advertisement. Exactly one of the two stored
// callbacks is chosen by IsRewarded, and the manager's close event follows it.
void ApplovinModule::RewardedClosed() {
    AdManager* m = adManger.Get();
    if (IsRewarded) {
        if (m != nullptr) {
            // Done before the callback, so a reward callback that asks for an interstitial meets
            // the new gap. With interAfterRewardTime at 60, about 0 seconds have passed, 0 > 60 is
            // false and none is shown.
            m->ResetAdsParameter();
        }
        Run(onRewardAdsClosed);
    } else {
        Run(onRewardAdsSkip);
    }
    // Fetched anew instead of reusing m, because the callback in between may have ended the
    // manager.
    if (AdManager* after = adManger.Get()) {
        after->OnRewardedClosed();
    }
}

void ApplovinModule::RevenuePaid(const MaxAdInfo& info) {
    // Paid on every banner refresh: the record is built only for a trace.
    if (engine::Trace::IsOpen()) {
        AdTrace::Write({{"source", "network"},
                    {"event", "revenue paid"},
                    {"adFormat", info.adFormat},
                    {"adUnitId", info.adUnitIdentifier},
                    {"revenue", info.revenue}});
    }
    // The game's revenue event is sent whether or not a trace is open. Platform and currency are
    // constants here; the network that served the advertisement comes from info.
    if (AdManager* m = adManger.Get()) {
        m->OnAdsRevPaid("AppLovin", info.networkName, "USD", info.adFormat, info.adUnitIdentifier,
                        info.revenue);
    }
}

} // namespace Zelmar::Ads
