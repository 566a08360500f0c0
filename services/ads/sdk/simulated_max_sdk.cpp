#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/time.hpp"

#include <algorithm>

namespace Zelmar::Ads {

namespace {

// MAX's own error codes for these cases.
constexpr int NO_NETWORK = -1009;
constexpr int FULLSCREEN_AD_ALREADY_SHOWING = -23;
constexpr int FULLSCREEN_AD_NOT_READY = -24;
constexpr int INVALID_AD_UNIT_ID = -5001;

SimulatedMaxSdk*& CurrentSlot() {
    static SimulatedMaxSdk* current = nullptr;
    return current;
}

SimulatedNetworkSettings& AuthoredSlot() {
    static SimulatedNetworkSettings settings;
    return settings;
}

} // namespace

void SimulatedMaxSdk::SetAuthoredSettings(SimulatedNetworkSettings settings) {
    AuthoredSlot() = std::move(settings);
}

const SimulatedNetworkSettings& SimulatedMaxSdk::AuthoredSettings() {
    return AuthoredSlot();
}

SimulatedMaxSdk::SimulatedMaxSdk() : SimulatedMaxSdk(AuthoredSlot()) {}

SimulatedMaxSdk::SimulatedMaxSdk(SimulatedNetworkSettings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<char>()) {
    kinds_.push_back(Kind{AdsType::Interstitial,
                          "INTER",
                          &callbacks_.Interstitial,
                          settings_.interstitialSeconds,
                          settings_.interstitialRevenue,
                          {}});
    kinds_.push_back(Kind{AdsType::Rewarded,
                          "REWARDED",
                          &callbacks_.Rewarded,
                          settings_.rewardedSeconds,
                          settings_.rewardedRevenue,
                          {}});
    kinds_.push_back(Kind{AdsType::AppOpen,
                          "APPOPEN",
                          &callbacks_.AppOpen,
                          settings_.appOpenSeconds,
                          settings_.appOpenRevenue,
                          {}});
    CurrentSlot() = this;
}

SimulatedMaxSdk::~SimulatedMaxSdk() {
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
}

SimulatedMaxSdk* SimulatedMaxSdk::Current() {
    return CurrentSlot();
}

void SimulatedMaxSdk::Verbose(const std::string& text) const {
    if (verbose_) {
        engine::Log::Info("[AppLovin MAX] " + text);
    }
}

void SimulatedMaxSdk::InitializeSdk() {
    if (initStarted_) {
        return;
    }
    if (sdkKey_.empty()) {
        engine::Log::Error("AppLovin MAX: no SDK key is set; the SDK is not initialised");
        return;
    }
    initStarted_ = true;
    initLeft_ = settings_.initDelaySeconds;
    Verbose("initialising with key " + sdkKey_);
    EnsurePumping();
}

void SimulatedMaxSdk::ShowMediationDebugger() {
    std::string units;
    for (const Kind& kind : kinds_) {
        for (const auto& [id, unit] : kind.units) {
            units += std::string(units.empty() ? "" : ", ") + kind.format + " " + id +
                     (unit.status == UnitStatus::Ready ? " (ready)" : "");
        }
    }
    engine::Log::Info("AppLovin MAX mediation debugger: network " + settings_.networkName + ", initialised " +
                      (initialized_ ? "yes" : "no") + ", units: " + (units.empty() ? "none" : units));
}

void SimulatedMaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
    if (adUnitId.empty()) {
        Verbose("no banner: empty ad unit id");
        return;
    }
    banner_.created = true;
    banner_.adUnitId = adUnitId;
    banner_.position = position;
    Verbose("banner " + adUnitId + " created");
    // A show asked for before the banner existed takes effect now.
    if (bannerShowRequested_) {
        ShowBanner(adUnitId);
    }
}

void SimulatedMaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    if (banner_.created && banner_.adUnitId == adUnitId) {
        banner_.backgroundColor = color;
    }
}

void SimulatedMaxSdk::ShowBanner(const std::string& adUnitId) {
    bannerShowRequested_ = true;
    if (!banner_.created || banner_.adUnitId != adUnitId || banner_.visible) {
        return;
    }
    banner_.visible = true;
    bannerRevenueLeft_ = settings_.bannerRevenueIntervalSeconds;
    Verbose("banner shown");
    EnsurePumping();
}

void SimulatedMaxSdk::HideBanner(const std::string& adUnitId) {
    bannerShowRequested_ = false;
    if (banner_.created && banner_.adUnitId == adUnitId && banner_.visible) {
        banner_.visible = false;
        Verbose("banner hidden");
    }
}

SimulatedMaxSdk::Kind& SimulatedMaxSdk::KindOf(AdsType type) {
    return *std::find_if(kinds_.begin(), kinds_.end(), [type](const Kind& k) { return k.type == type; });
}

const SimulatedMaxSdk::Kind& SimulatedMaxSdk::KindOf(AdsType type) const {
    return *std::find_if(kinds_.begin(), kinds_.end(), [type](const Kind& k) { return k.type == type; });
}

bool SimulatedMaxSdk::IsReady(AdsType type, const std::string& adUnitId) const {
    const Kind& kind = KindOf(type);
    auto it = kind.units.find(adUnitId);
    return it != kind.units.end() && it->second.status == UnitStatus::Ready;
}

MaxAdInfo SimulatedMaxSdk::Info(const Kind& kind, const std::string& adUnitId) const {
    return MaxAdInfo{adUnitId, kind.format, settings_.networkName, {}, kind.revenue};
}

void SimulatedMaxSdk::Load(AdsType type, const std::string& adUnitId) {
    Kind& kind = KindOf(type);
    if (adUnitId.empty()) {
        MaxAdCallbacks* callbacks = kind.callbacks;
        const MaxErrorInfo error{INVALID_AD_UNIT_ID, "The ad unit id is empty"};
        Notify([callbacks, error] { callbacks->OnAdLoadFailedEvent.Invoke(std::string(), error); });
        return;
    }
    Unit& unit = kind.units[adUnitId];
    if (unit.status != UnitStatus::Idle) {
        return; // one in flight per unit, as the real SDK keeps it
    }
    unit.status = UnitStatus::Loading;
    unit.loadLeft = settings_.loadDelaySeconds;
    Verbose(std::string("loading ") + kind.format + " " + adUnitId);
    EnsurePumping();
}

void SimulatedMaxSdk::Show(AdsType type, const std::string& adUnitId) {
    Kind& kind = KindOf(type);
    MaxAdCallbacks* callbacks = kind.callbacks;
    const MaxAdInfo info = Info(kind, adUnitId);
    if (overlay_.visible || !IsReady(type, adUnitId)) {
        const MaxErrorInfo error =
            overlay_.visible ? MaxErrorInfo{FULLSCREEN_AD_ALREADY_SHOWING, "Another ad is already showing"}
                             : MaxErrorInfo{FULLSCREEN_AD_NOT_READY, "Ad is not ready"};
        Verbose(std::string("cannot show ") + kind.format + " " + adUnitId + ": " + error.message);
        Notify([callbacks, adUnitId, error, info] {
            callbacks->OnAdDisplayFailedEvent.Invoke(adUnitId, error, info);
        });
        return;
    }
    kind.units[adUnitId].status = UnitStatus::Idle;
    overlay_.visible = true;
    overlay_.kind = type;
    overlay_.adUnitId = adUnitId;
    overlay_.remainingSeconds = std::max(0.0f, kind.seconds);
    overlay_.closeAvailable = type == AdsType::Rewarded && settings_.rewardedSkippable;
    overlayFinished_ = false;
    Verbose(std::string("showing ") + kind.format + " " + adUnitId);
    Notify([callbacks, adUnitId, info] {
        callbacks->OnAdDisplayedEvent.Invoke(adUnitId, info);
        callbacks->OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
}

bool SimulatedMaxSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdsType::Interstitial, adUnitId);
}
void SimulatedMaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(AdsType::Interstitial, adUnitId);
}
void SimulatedMaxSdk::ShowInterstitial(const std::string& adUnitId) {
    Show(AdsType::Interstitial, adUnitId);
}
bool SimulatedMaxSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdsType::Rewarded, adUnitId);
}
void SimulatedMaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdsType::Rewarded, adUnitId);
}
void SimulatedMaxSdk::ShowRewardedAd(const std::string& adUnitId) {
    Show(AdsType::Rewarded, adUnitId);
}
bool SimulatedMaxSdk::IsAppOpenAdReady(const std::string& adUnitId) const {
    return IsReady(AdsType::AppOpen, adUnitId);
}
void SimulatedMaxSdk::LoadAppOpenAd(const std::string& adUnitId) {
    Load(AdsType::AppOpen, adUnitId);
}
void SimulatedMaxSdk::ShowAppOpenAd(const std::string& adUnitId) {
    Show(AdsType::AppOpen, adUnitId);
}

bool SimulatedMaxSdk::CloseOverlay() {
    if (!overlay_.visible || !overlay_.closeAvailable) {
        return false;
    }
    overlay_.visible = false;
    overlay_.closeAvailable = false;
    const Kind& kind = KindOf(overlay_.kind);
    MaxAdCallbacks* callbacks = kind.callbacks;
    const std::string adUnitId = overlay_.adUnitId;
    const MaxAdInfo info = Info(kind, adUnitId);
    Verbose(std::string("closed ") + kind.format + " " + adUnitId);
    Notify([callbacks, adUnitId, info] { callbacks->OnAdHiddenEvent.Invoke(adUnitId, info); });
    return true;
}

void SimulatedMaxSdk::ClickOverlay() {
    if (!overlay_.visible) {
        return;
    }
    const Kind& kind = KindOf(overlay_.kind);
    MaxAdCallbacks* callbacks = kind.callbacks;
    const std::string adUnitId = overlay_.adUnitId;
    const MaxAdInfo info = Info(kind, adUnitId);
    Notify([callbacks, adUnitId, info] { callbacks->OnAdClickedEvent.Invoke(adUnitId, info); });
}

void SimulatedMaxSdk::Notify(std::function<void()> notification) {
    pending_.push_back(std::move(notification));
    EnsurePumping();
}

void SimulatedMaxSdk::EnsurePumping() {
    // An engine reset empties the main-thread queue (and restarts the frame
    // count), taking a waiting pump with it.
    if (pumping_ && engine::Time::frameCount >= lastPumpFrame_) {
        return;
    }
    pumping_ = true;
    lastPumpTime_ = engine::Time::unscaledTime;
    lastPumpFrame_ = engine::Time::frameCount;
    std::weak_ptr<char> alive = alive_;
    engine::MainThread::Post([this, alive] {
        if (!alive.expired()) {
            Pump();
        }
    });
}

void SimulatedMaxSdk::Pump() {
    if (engine::Time::frameCount != lastPumpFrame_) {
        const auto dt = static_cast<float>(std::max(0.0, engine::Time::unscaledTime - lastPumpTime_));
        lastPumpTime_ = engine::Time::unscaledTime;
        lastPumpFrame_ = engine::Time::frameCount;
        Advance(dt);
    }
    // Handlers may show, load or close, which queues more for next time.
    std::vector<std::function<void()>> due = std::move(pending_);
    pending_.clear();
    for (auto& notification : due) {
        notification();
    }
    if (HasWork() || !pending_.empty()) {
        std::weak_ptr<char> alive = alive_;
        engine::MainThread::Post([this, alive] {
            if (!alive.expired()) {
                Pump();
            }
        });
    } else {
        pumping_ = false;
    }
}

bool SimulatedMaxSdk::HasWork() const {
    if (initStarted_ && !initialized_) {
        return true;
    }
    if (overlay_.visible || banner_.visible) {
        return true;
    }
    for (const Kind& kind : kinds_) {
        for (const auto& [id, unit] : kind.units) {
            if (unit.status == UnitStatus::Loading) {
                return true;
            }
        }
    }
    return false;
}

void SimulatedMaxSdk::Advance(float seconds) {
    if (initStarted_ && !initialized_) {
        initLeft_ -= seconds;
        if (initLeft_ <= 0.0f) {
            initialized_ = true;
            Verbose("SDK initialised");
            Notify([this] { callbacks_.OnSdkInitializedEvent.Invoke(); });
        }
    }
    if (initialized_) {
        const bool online =
            engine::Application::internetReachability != engine::NetworkReachability::NotReachable;
        for (Kind& kind : kinds_) {
            for (auto& [id, unit] : kind.units) {
                if (unit.status != UnitStatus::Loading) {
                    continue;
                }
                unit.loadLeft -= seconds;
                if (unit.loadLeft > 0.0f) {
                    continue;
                }
                MaxAdCallbacks* callbacks = kind.callbacks;
                const std::string adUnitId = id;
                if (online) {
                    unit.status = UnitStatus::Ready;
                    const MaxAdInfo info = Info(kind, adUnitId);
                    Verbose(std::string("loaded ") + kind.format + " " + adUnitId);
                    Notify(
                        [callbacks, adUnitId, info] { callbacks->OnAdLoadedEvent.Invoke(adUnitId, info); });
                } else {
                    unit.status = UnitStatus::Idle;
                    const MaxErrorInfo error{NO_NETWORK, "No internet connection"};
                    Verbose(std::string("load failed ") + kind.format + " " + adUnitId);
                    Notify([callbacks, adUnitId, error] {
                        callbacks->OnAdLoadFailedEvent.Invoke(adUnitId, error);
                    });
                }
            }
        }
    }
    if (overlay_.visible && !overlayFinished_) {
        overlay_.remainingSeconds = std::max(0.0f, overlay_.remainingSeconds - seconds);
        if (overlay_.remainingSeconds <= 0.0f) {
            overlayFinished_ = true;
            overlay_.closeAvailable = true;
            if (overlay_.kind == AdsType::Rewarded) {
                const Kind& kind = KindOf(AdsType::Rewarded);
                MaxAdCallbacks* callbacks = kind.callbacks;
                const std::string adUnitId = overlay_.adUnitId;
                const MaxAdInfo info = Info(kind, adUnitId);
                Notify([callbacks, adUnitId, info] {
                    callbacks->OnAdReceivedRewardEvent.Invoke(adUnitId, MaxReward{"reward", 1}, info);
                });
            }
            if (engine::Application::isHeadless) {
                CloseOverlay();
            }
        }
    }
    if (banner_.visible && settings_.bannerRevenueIntervalSeconds > 0.0f) {
        bannerRevenueLeft_ -= seconds;
        if (bannerRevenueLeft_ <= 0.0f) {
            bannerRevenueLeft_ += settings_.bannerRevenueIntervalSeconds;
            MaxAdCallbacks* callbacks = &callbacks_.Banner;
            const MaxAdInfo info{
                banner_.adUnitId, "BANNER", settings_.networkName, {}, settings_.bannerRevenue};
            const std::string adUnitId = banner_.adUnitId;
            Notify([callbacks, adUnitId, info] { callbacks->OnAdRevenuePaidEvent.Invoke(adUnitId, info); });
        }
    }
}

} // namespace Zelmar::Ads
