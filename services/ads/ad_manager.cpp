/*
 * Decides when an advertisement may be shown and hands permitted requests to the network module
 * behind IAdsModule. A request passes the switches in adsConfig, fake mode and the time gates
 * before it reaches the module, and a refused one usually still runs its callback so the game can
 * go on. The module reports back through the On… methods, which update the shared pacing state
 * (lastTimeShowInter, nextInterTime, isInterOrRewardShowing) and raise events. The network and
 * unit id settings have to be in place before Init, because Init builds the module from them.
 */
#include "services/ads/ad_manager.hpp"

#include "services/ads/ad_trace.hpp"
#include "services/ads/applovin_module.hpp"

#include "core/event_manager.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::Ads {

namespace {

// A function-local static is built on first use, so the override can be set before any manager
// exists. The reference lets the setter and the readers share the one value.
std::optional<bool>& FakeOverrideSlot() {
    static std::optional<bool> fake;
    return fake;
}

// Only the public show and hide requests are recorded. CheckShowBanner talks to the module
// directly and leaves no request record.
void TraceRequest(const char* call, const char* result) {
    AdTrace::Write({{"source", "request"}, {"call", call}, {"result", result}});
}

// Empty callbacks are legal: OnApplicationPause passes one, and skipRewardCallback defaults to
// one.
void RunCallback(const AdManager::Callback& callback) {
    if (callback) {
        callback();
    }
}

} // namespace

void AdManager::SetFakeAdsOverride(std::optional<bool> fake) {
    FakeOverrideSlot() = fake;
}

std::optional<bool> AdManager::FakeAdsOverride() {
    return FakeOverrideSlot();
}

// An unset override leaves isFakeAds alone, while a set one wins in both directions: false also
// turns off an authored true. It is applied repeatedly because isFakeAds is a public field that
// AdsSettings::ApplyTo overwrites.
void AdManager::ApplyFakeAdsOverride() {
    if (FakeOverrideSlot()) {
        isFakeAds = *FakeOverrideSlot();
    }
}

void AdManager::Init() {
    // Counting from now makes the first interstitial wait a full gap after start-up instead of
    // being due at once.
    lastTimeShowInter = engine::WallClock::Now();
    ApplyFakeAdsOverride();
    _adsModule = CreateAdModule(adsNetworkConfig.adsModule);
    if (_adsModule) {
        _adsModule->Init(*this, AndroidUnitId, IOSUnitId, adsNetworkConfig.extras);
    }
    loadAdsTimer = adsConfig.checkLoadAdsInterval;
}

void AdManager::Start() {
    // Revenue is paid every few seconds while a banner shows; the record's
    // texts get their room now, so filling it in does not allocate.
    for (std::string* text : {&adsRevPaidEvent.adUnitId, &adsRevPaidEvent.adPlatform, &adsRevPaidEvent.adFormat,
                              &adsRevPaidEvent.adSource, &adsRevPaidEvent.currency}) {
        text->reserve(64);
    }
    ApplyFakeAdsOverride();
    nextInterTime = adsConfig.interAdsIntervalTime;
}

void AdManager::Update() {
    loadAdsTimer -= engine::Time::unscaledDeltaTime;
    if (loadAdsTimer <= 0.0f) {
        loadAdsTimer = adsConfig.checkLoadAdsInterval;
        if (_adsModule) {
            _adsModule->CheckLoadAds();
        }
    }
}

// Only the return to the foreground matters. If it ends one of our own interstitials or rewarded
// advertisements, no app-open advertisement is stacked on top.
void AdManager::OnApplicationPause(bool paused) {
    if (paused) {
        return;
    }
    if (isInterOrRewardShowing) {
        // The game lost the foreground to our own full-screen advertisement.
        isInterOrRewardShowing = false;
        return;
    }
    if (ShowAppOpenAds(true, {})) {
        // Moves only when the request succeeded, so the app-open interval runs from the last one
        // shown on resume, not from the last pause. With an interval of 30 and a show at 100, a
        // resume at 120 is too early and one at 131 passes.
        lastTimePause = engine::WallClock::Now();
    }
}

// YodoAds has no module here and gives null. The manager keeps working without one, which is why
// uses of _adsModule are guarded.
std::unique_ptr<IAdsModule> AdManager::CreateAdModule(AdsModuleType adsModuleType) {
    switch (adsModuleType) {
    case AdsModuleType::ApplovinMax:
        return std::make_unique<ApplovinModule>();
    case AdsModuleType::YodoAds:
        break;
    }
    return nullptr;
}

void AdManager::SetAdsConfig(const AdsConfig& config) {
    adsConfig = config;
    // Restarts the countdown so a shorter interval counts immediately: with 20 seconds left and a
    // new interval of 5, the next check comes after 5.
    loadAdsTimer = config.checkLoadAdsInterval;
    ApplyFakeAdsOverride();
}

double AdManager::SecondsSinceLastInter() const {
    return engine::WallClock::Now() - lastTimeShowInter;
}

void AdManager::ShowBanner(BannerPos bannerPos) {
    const bool allowed = adsConfig.shouldShowBanner && _adsModule;
    TraceRequest("ShowBanner", allowed ? "sent" : "off");
    if (allowed) {
        _adsModule->ShowBanner(bannerPos);
    }
}

// The shouldShowBanner switch is not consulted, so a visible banner can still be taken down after
// the switch went off.
void AdManager::HideBanner(BannerPos bannerPos) {
    TraceRequest("HideBanner", _adsModule ? "sent" : "none");
    if (_adsModule) {
        _adsModule->HideBanner(bannerPos);
    }
}

// Brings the banner in line with the switch, at the configured position. SetShouldShowBanner
// relies on it to make a change visible at once.
void AdManager::CheckShowBanner() {
    if (!_adsModule) {
        return;
    }
    if (adsConfig.shouldShowBanner) {
        _adsModule->ShowBanner(adsConfig.bannerPos);
    } else {
        _adsModule->HideBanner(adsConfig.bannerPos);
    }
}

void AdManager::SetShouldShowBanner(bool b) {
    adsConfig.shouldShowBanner = b;
    CheckShowBanner();
}

void AdManager::ShowInterstitialAds(Callback closeCallback) {
    if (adsConfig.shouldShowInter && !isFakeAds && SecondsSinceLastInter() > nextInterTime && _adsModule) {
        // A rewarded advertisement standing in for an interstitial was not
        // asked for by the player: leaving it early must still let the game
        // go on, so its close callback runs whether or not it was watched.
        if (interCount >= adsConfig.rewardReplaceInterCount &&
            _adsModule->ShowRewardAds(closeCallback, closeCallback)) {
            interCount = 0;
            lastTimeShowInter = engine::WallClock::Now();
            TraceRequest("ShowInterstitialAds", "rewarded");
            return;
        }
        if (_adsModule->ShowInterAds(closeCallback)) {
            interCount += 1;
            // A first mark at the start of the show; OnInterClosed sets it again, so the gap is
            // finally measured from the close.
            lastTimeShowInter = engine::WallClock::Now();
            TraceRequest("ShowInterstitialAds", "interstitial");
            return;
        }
    }
    // Reached by a refusal as well as by a failed show. The callback has to run here, or a game
    // waiting for the close would stop.
    TraceRequest("ShowInterstitialAds", "none");
    RunCallback(closeCallback);
}

// Tries the sources in order: fake mode, a rewarded advertisement, then an interstitial as
// substitute. At most one of the two callbacks is run for a request, and the return value tells
// whether the reward path was taken.
bool AdManager::ShowRewardedVideo(Callback closeRewardCallback, Callback skipRewardCallback,
                                  std::string_view /*placement*/) {
    if (isFakeAds) {
        TraceRequest("ShowRewardedVideo", "fake");
        RunCallback(closeRewardCallback);
        return true;
    }
    if (!_adsModule) {
        engine::Log::Info("<color=cyan>=>applovinModule is null</color>");
        TraceRequest("ShowRewardedVideo", "none");
        RunCallback(skipRewardCallback);
        return false;
    }
    if (_adsModule->ShowRewardAds(closeRewardCallback, skipRewardCallback)) {
        TraceRequest("ShowRewardedVideo", "rewarded");
        return true;
    }
    if (CheckShowInterWhenNoReward(closeRewardCallback)) {
        TraceRequest("ShowRewardedVideo", "interstitial");
        return true;
    }
    TraceRequest("ShowRewardedVideo", "none");
    RunCallback(skipRewardCallback);
    return false;
}

// The caller must have checked _adsModule, which is used here without a test. The reward callback
// becomes the interstitial's close callback, so the player gets the reward when the substitute
// closes.
bool AdManager::CheckShowInterWhenNoReward(Callback closeRewardCallback) {
    if (!adsConfig.isShowInterWhenNoReward || !_adsModule->IsInterstitalAdsLoaded()) {
        return false;
    }
    return _adsModule->ShowInterAds(std::move(closeRewardCallback));
}

bool AdManager::ShowAppOpenAds(bool checkIntervalTime, Callback closeCallback) {
    if (!adsConfig.shouldShowAppOpen) {
        TraceRequest("ShowAppOpenAds", "off");
        return false;
    }
    // lastTimePause starts far in the past, so the first request passes for any ordinary interval.
    // Like the switch above, this gate returns without running closeCallback; the paths below run
    // it or hand it to the module.
    if (checkIntervalTime && engine::WallClock::Now() - lastTimePause < adsConfig.appOpenAdsInterval) {
        TraceRequest("ShowAppOpenAds", "too early");
        return false;
    }
    if (isFakeAds) {
        TraceRequest("ShowAppOpenAds", "fake");
        RunCallback(closeCallback);
        return true;
    }
    if (_adsModule && _adsModule->ShowAppOpenAds(closeCallback)) {
        TraceRequest("ShowAppOpenAds", "app open");
        return true;
    }
    TraceRequest("ShowAppOpenAds", "none");
    RunCallback(closeCallback);
    return false;
}

// Changes the length of the gap but not its starting point; ResetAdsParameter changes both.
void AdManager::SetNextInterTime(bool isAfterReward) {
    nextInterTime = isAfterReward ? adsConfig.interAfterRewardTime : adsConfig.interAdsIntervalTime;
}

// Answers for pacing and loading alone; shouldShowInter and isFakeAds are tested in
// ShowInterstitialAds.
bool AdManager::CanInterstitalAdsShow() {
    return SecondsSinceLastInter() > nextInterTime && _adsModule && _adsModule->IsInterstitalAdsLoaded();
}

bool AdManager::IsInterstitalAdsLoaded() {
    return _adsModule && _adsModule->IsInterstitalAdsLoaded();
}

bool AdManager::IsRewardAdsLoaded() {
    return _adsModule && _adsModule->IsRewardAdsLoaded();
}

bool AdManager::IsAppOpenAdsLoaded() {
    return _adsModule && _adsModule->IsAppOpenAdsLoaded();
}

void AdManager::OnInterStarted() {
    isInterOrRewardShowing = true;
    // The event object is a reused member, so its type has to be set before each Raise or the
    // previous kind would go out.
    adsStartEvent.adsType = AdsType::Interstitial;
    Core::EventManager::Instance().Raise(adsStartEvent);
}

// Pacing is restarted before the event goes out, so handlers already see the new gap. This also
// ends a longer gap left by an earned reward.
void AdManager::OnInterClosed() {
    isInterOrRewardShowing = false;
    lastTimeShowInter = engine::WallClock::Now();
    nextInterTime = adsConfig.interAdsIntervalTime;
    adsCloseEvent.adsType = AdsType::Interstitial;
    Core::EventManager::Instance().Raise(adsCloseEvent);
}

void AdManager::OnRewardedStarted() {
    isInterOrRewardShowing = true;
    adsStartEvent.adsType = AdsType::Rewarded;
    Core::EventManager::Instance().Raise(adsStartEvent);
}

void AdManager::OnRewardedClosed() {
    isInterOrRewardShowing = false;
    adsCloseEvent.adsType = AdsType::Rewarded;
    Core::EventManager::Instance().Raise(adsCloseEvent);
}

void AdManager::OnAppOpenStarted() {
    adsStartEvent.adsType = AdsType::AppOpen;
    Core::EventManager::Instance().Raise(adsStartEvent);
}

void AdManager::OnAppOpenClose() {
    adsCloseEvent.adsType = AdsType::AppOpen;
    Core::EventManager::Instance().Raise(adsCloseEvent);
}

// Called by the module when a reward was earned, before the reward callback. The next interstitial
// then waits interAfterRewardTime, and that gap stays until an interstitial closes or
// SetNextInterTime replaces it.
void AdManager::ResetAdsParameter() {
    lastTimeShowInter = engine::WallClock::Now();
    nextInterTime = adsConfig.interAfterRewardTime;
}

void AdManager::OnAdsRevPaid(const std::string& adPlatform, const std::string& adSource,
                             const std::string& currency, const std::string& adFormat,
                             const std::string& unitId, double adRev) {
    // Every field is overwritten, so nothing of the previous payment remains. Assigning to the
    // strings reuses the room reserved in Start when the text fits.
    adsRevPaidEvent.value = adRev;
    adsRevPaidEvent.adUnitId = unitId;
    adsRevPaidEvent.adPlatform = adPlatform;
    adsRevPaidEvent.adFormat = adFormat;
    adsRevPaidEvent.adSource = adSource;
    adsRevPaidEvent.currency = currency;
    Core::EventManager::Instance().Raise(adsRevPaidEvent);
}

} // namespace Zelmar::Ads
