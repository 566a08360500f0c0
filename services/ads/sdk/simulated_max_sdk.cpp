/*
 * Plays an ad network inside the process, with timed loads, random failures and a full-screen
 * overlay. Requests change state at once, but their outcomes are queued by Notify and delivered
 * from Pump, which runs off the main-thread queue. A pump advances the timers at most once per
 * frame, delivers what is queued and posts itself again while work remains. A key must be set
 * before InitializeSdk, and loads requested before initialisation ends wait for it. One overlay
 * and one banner record are shared by all units.
 */
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "services/ads/sdk/ad_overlay_layout.hpp"

#include "engine/application.hpp"
#include "engine/input/control_path.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"

#include <algorithm>

namespace Zelmar::Ads {

namespace {

// MAX's own error codes for these cases.
constexpr int NO_NETWORK = -1009;
constexpr int NETWORK_ERROR = -1000;
constexpr int NO_FILL = 204;
constexpr int FULLSCREEN_AD_ALREADY_SHOWING = -23;
constexpr int FULLSCREEN_AD_NOT_READY = -24;
constexpr int INVALID_AD_UNIT_ID = -5001;

// Holds the network constructed last. It becomes null when that one is destroyed, even if an older
// one is still alive.
SimulatedMaxSdk*& CurrentSlot() {
    static SimulatedMaxSdk* current = nullptr;
    return current;
}

SimulatedNetworkSettings& AuthoredSlot() {
    static SimulatedNetworkSettings settings;
    return settings;
}

// The networks alive now, each with the generation it was given, so a pump
// posted by a network that is gone (or by an earlier one at the same
// address) is recognised without a heap-held token.
struct LiveNetwork {
    const SimulatedMaxSdk* sdk;
    uint64_t generation;
};
std::vector<LiveNetwork>& LiveSlot() {
    static std::vector<LiveNetwork> live;
    return live;
}
// Numbers start at 1 and are not reused, so a new network at an old address still differs from its
// predecessor.
uint64_t NextGeneration() {
    static uint64_t next = 0;
    return ++next;
}

} // namespace

// Affects networks default-constructed from now on; those already built took their own copy of the
// settings.
void SimulatedMaxSdk::SetAuthoredSettings(SimulatedNetworkSettings settings) {
    AuthoredSlot() = std::move(settings);
}

const SimulatedNetworkSettings& SimulatedMaxSdk::AuthoredSettings() {
    return AuthoredSlot();
}

SimulatedMaxSdk::SimulatedMaxSdk() : SimulatedMaxSdk(AuthoredSlot()) {}

// The seed fixes the sequence of draws, so equal settings and an equal order of completed loads
// give equal outcomes. random_ reads settings_, so settings_ has to be declared before it in the
// class.
SimulatedMaxSdk::SimulatedMaxSdk(SimulatedNetworkSettings settings)
    : settings_(std::move(settings)), generation_(NextGeneration()), random_(settings_.seed ^ 0x5eed0adu) {
    LiveSlot().push_back({this, generation_});
    // KindOf does not check its search result, so each type passed to Load, Show or IsReady needs
    // an entry in this list.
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

// Leaving the live list is what turns a pump still waiting in the main-thread queue into a no-op.
SimulatedMaxSdk::~SimulatedMaxSdk() {
    engine::InputSystem::Instance().EndCapture(this);
    auto& live = LiveSlot();
    live.erase(std::remove_if(live.begin(), live.end(), [this](const LiveNetwork& n) { return n.sdk == this; }),
               live.end());
    // A newer network may have taken the slot since, and it must stay current.
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
}

// Compares the pointer without following it, so it may be asked about a network that has been
// destroyed.
bool SimulatedMaxSdk::IsLive(const SimulatedMaxSdk* sdk, uint64_t generation) {
    for (const LiveNetwork& n : LiveSlot()) {
        if (n.sdk == sdk && n.generation == generation) {
            return true;
        }
    }
    return false;
}

// Dividing by 2^32 maps a 32-bit draw to 0 up to but not including 1. Compared with less-than, a
// rate of 0 then never hits and a rate of 1 always does.
double SimulatedMaxSdk::Draw() {
    return static_cast<double>(random_()) / 4294967296.0;
}

SimulatedMaxSdk* SimulatedMaxSdk::Current() {
    return CurrentSlot();
}

void SimulatedMaxSdk::Verbose(const std::string& text) const {
    if (verbose_) {
        engine::Log::Info("[simulated ad network] " + text);
    }
}

void SimulatedMaxSdk::InitializeSdk() {
    if (initStarted_) {
        return;
    }
    // Checked before initStarted_ is set, so the call can be repeated with success once a key is
    // there.
    if (sdkKey_.empty()) {
        engine::Log::Error("Simulated ad network: no SDK key is set; the network is not initialised");
        return;
    }
    initStarted_ = true;
    // Advance counts this down; initialized_ stays false until it runs out, even with a delay of
    // zero.
    initLeft_ = settings_.initDelaySeconds;
    Verbose("initialising with key " + sdkKey_);
    EnsurePumping();
}

void SimulatedMaxSdk::ShowMediationDebugger() {
    std::string units;
    for (const Kind& kind : kinds_) {
        for (const auto& [id, unit] : kind.units) {
            // The separator is left out before the first entry: a ready interstitial a and an idle
            // rewarded b read "INTER a (ready), REWARDED b".
            units += std::string(units.empty() ? "" : ", ") + kind.format + " " + id +
                     (unit.status == UnitStatus::Ready ? " (ready)" : "");
        }
    }
    engine::Log::Info("Simulated ad network debugger: network " + settings_.networkName + ", initialised " +
                      (initialized_ ? "yes" : "no") + ", units: " + (units.empty() ? "none" : units));
}

// A second call replaces the id and position in the single banner record; its visibility and
// colour carry over. An empty id changes nothing.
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
    // A colour set before CreateBanner, or for another id, is dropped and not remembered.
    if (banner_.created && banner_.adUnitId == adUnitId) {
        banner_.backgroundColor = color;
    }
}

void SimulatedMaxSdk::ShowBanner(const std::string& adUnitId) {
    bannerShowRequested_ = true;
    // Returning for a banner already visible keeps repeated calls from restarting the revenue
    // interval.
    if (!banner_.created || banner_.adUnitId != adUnitId || banner_.visible) {
        return;
    }
    banner_.visible = true;
    // Hiding and showing again starts a full interval; time left from the earlier showing is not
    // carried over.
    bannerRevenueLeft_ = settings_.bannerRevenueIntervalSeconds;
    // Filled now so that paying it later only overwrites what is there.
    bannerRevenue_.adUnitIdentifier = banner_.adUnitId;
    bannerRevenue_.adFormat = "BANNER";
    bannerRevenue_.networkName = settings_.networkName;
    Verbose("banner shown");
    EnsurePumping();
}

void SimulatedMaxSdk::HideBanner(const std::string& adUnitId) {
    // Cleared whatever the id, so a hide also withdraws a show that was waiting for the banner to
    // be created.
    bannerShowRequested_ = false;
    if (banner_.created && banner_.adUnitId == adUnitId && banner_.visible) {
        banner_.visible = false;
        Verbose("banner hidden");
    }
}

// The type must be one of the three kinds added in the constructor; for another, this would
// dereference the end iterator.
SimulatedMaxSdk::Kind& SimulatedMaxSdk::KindOf(AdsType type) {
    return *std::find_if(kinds_.begin(), kinds_.end(), [type](const Kind& k) { return k.type == type; });
}

const SimulatedMaxSdk::Kind& SimulatedMaxSdk::KindOf(AdsType type) const {
    return *std::find_if(kinds_.begin(), kinds_.end(), [type](const Kind& k) { return k.type == type; });
}

bool SimulatedMaxSdk::IsReady(AdsType type, const std::string& adUnitId) const {
    const Kind& kind = KindOf(type);
    // Uses find rather than the index operator, so asking about an unknown unit reports not ready
    // without creating it.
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
        // Queued rather than raised here, so the caller's handlers do not run inside its own load
        // call.
        Notify([callbacks, error] { callbacks->OnAdLoadFailedEvent.Invoke(std::string(), error); });
        return;
    }
    // Creates the unit on its first load; later loads find the same entry.
    Unit& unit = kind.units[adUnitId];
    // A unit that is already Ready is left alone too, and the ignored request raises no
    // notification.
    if (unit.status != UnitStatus::Idle) {
        return; // one in flight per unit, as the real SDK keeps it
    }
    unit.status = UnitStatus::Loading;
    // The countdown moves only once the network is initialised, so a load asked for earlier stays
    // Loading until then and keeps the pump running.
    unit.loadLeft = settings_.loadDelaySeconds;
    Verbose(std::string("loading ") + kind.format + " " + adUnitId);
    EnsurePumping();
}

void SimulatedMaxSdk::Show(AdsType type, const std::string& adUnitId) {
    Kind& kind = KindOf(type);
    MaxAdCallbacks* callbacks = kind.callbacks;
    const MaxAdInfo info = Info(kind, adUnitId);
    // The visible overlay is tested first: with an advertisement on screen, a unit that is not
    // ready either gets the already-showing error.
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
    // Showing uses up the loaded advertisement. The unit can be loaded again at once, even while
    // this one is on screen.
    kind.units[adUnitId].status = UnitStatus::Idle;
    overlay_.visible = true;
    overlay_.kind = type;
    overlay_.adUnitId = adUnitId;
    // A negative duration counts as zero, and a zero countdown ends at the next Advance, not here.
    overlay_.remainingSeconds = std::max(0.0f, kind.seconds);
    overlay_.closeAvailable = false;
    // The other kinds offer no way out until the countdown ends.
    overlay_.skipAvailable = type == AdsType::Rewarded && settings_.rewardedSkippable;
    overlay_.rewardEarned = false;
    overlayFinished_ = false;
    // Nothing drawn under the advertisement may react to a tap or a key.
    engine::InputSystem::Instance().BeginCapture(this);
    Verbose(std::string("showing ") + kind.format + " " + adUnitId);
    // One closure raises both, so the displayed handlers run before the revenue handlers with
    // nothing queued in between.
    Notify([callbacks, adUnitId, info] {
        callbacks->OnAdDisplayedEvent.Invoke(adUnitId, info);
        callbacks->OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
}

// The calls for the three kinds differ only in the type they pass; the behaviour is in IsReady,
// Load and Show.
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

// Leaves the kind and the unit id in place, because CloseOverlay reads them after hiding.
void SimulatedMaxSdk::HideOverlay() {
    overlay_.visible = false;
    overlay_.closeAvailable = false;
    overlay_.skipAvailable = false;
    engine::InputSystem::Instance().EndCapture(this);
}

// Serves both the close and the early skip, and both raise the same hidden notification. Listeners
// can tell them apart by whether the reward notification came first. Returns false when nothing
// was closed.
bool SimulatedMaxSdk::CloseOverlay() {
    if (!overlay_.visible || !(overlay_.closeAvailable || overlay_.skipAvailable)) {
        return false;
    }
    HideOverlay();
    const Kind& kind = KindOf(overlay_.kind);
    MaxAdCallbacks* callbacks = kind.callbacks;
    const std::string adUnitId = overlay_.adUnitId;
    const MaxAdInfo info = Info(kind, adUnitId);
    Verbose(std::string("closed ") + kind.format + " " + adUnitId);
    Notify([callbacks, adUnitId, info] { callbacks->OnAdHiddenEvent.Invoke(adUnitId, info); });
    return true;
}

// A click is reported but leaves the overlay up and its countdown running.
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

void SimulatedMaxSdk::OnCapturedPointer(const engine::PointerEvent& e) {
    if (!overlay_.visible || e.kind != engine::PointerEventKind::Down) {
        return;
    }
    const AdOverlayLayout::Box close = AdOverlayLayout::CloseButton(static_cast<float>(engine::Screen::width()),
                                                                    static_cast<float>(engine::Screen::height()));
    // A press anywhere outside the button counts as a click on the advertisement. At 1080 by 1920,
    // a press at (976, 1816) hits the middle of the button.
    if (!close.Contains(e.position.x, e.position.y)) {
        ClickOverlay();
    } else {
        CloseOverlay(); // does nothing while the button does not work yet
    }
}

void SimulatedMaxSdk::OnCapturedControl(engine::ControlRef ref, engine::Vector2 value) {
    // Resolved once, on the first control event, and reused for later ones.
    static const engine::ControlRef keys[] = {
        engine::ControlPath::Resolve("<Keyboard>/escape"), engine::ControlPath::Resolve("<Keyboard>/enter"),
        engine::ControlPath::Resolve("<Gamepad>/buttonSouth"), engine::ControlPath::Resolve("<Gamepad>/buttonEast")};
    if (value.x < 0.5f) {
        return; // releases
    }
    for (const engine::ControlRef& key : keys) {
        if (key == ref) {
            // These keys act as the button does: during a skippable rewarded countdown they leave
            // without the reward, and with no button active they do nothing.
            CloseOverlay();
            return;
        }
    }
}

// The notification may run long after the caller returned, so closures passed here hold copies of
// ids and infos, not references to locals.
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
    // Restarts the clock, so time spent idle is not charged to the work that has just begun.
    lastPumpTime_ = engine::Time::unscaledTime;
    lastPumpFrame_ = engine::Time::frameCount;
    PostPump();
}

void SimulatedMaxSdk::PostPump() {
    // Posted every frame while the network has work: the closure holds only
    // a pointer and a number, which the function object keeps in place
    // without allocating.
    engine::MainThread::Post([sdk = this, generation = generation_] {
        // Has to come before any use of sdk, which may point to a destroyed network by now.
        if (IsLive(sdk, generation)) {
            sdk->Pump();
        }
    });
}

void SimulatedMaxSdk::Pump() {
    // A second pump in the same frame delivers notifications but does not advance the timers
    // again.
    if (engine::Time::frameCount != lastPumpFrame_) {
        // A clock that went backwards gives a step of zero instead of lengthening the countdowns.
        const auto dt = static_cast<float>(std::max(0.0, engine::Time::unscaledTime - lastPumpTime_));
        lastPumpTime_ = engine::Time::unscaledTime;
        lastPumpFrame_ = engine::Time::frameCount;
        Advance(dt);
    }
    if (overlay_.visible) {
        // An engine reset drops the capture with everything else.
        engine::InputSystem::Instance().BeginCapture(this);
    }
    // Handlers may show, load or close, which queues more for next time.
    delivering_.swap(pending_);
    // Runs over its own list, so a handler that calls Notify appends to pending_ without
    // disturbing this loop.
    for (auto& notification : delivering_) {
        notification();
    }
    // Must be empty before the next swap, or these notifications would return to pending_ and be
    // delivered twice.
    delivering_.clear();
    if (bannerRevenueDue_) {
        bannerRevenueDue_ = false;
        callbacks_.Banner.OnAdRevenuePaidEvent.Invoke(bannerRevenue_.adUnitIdentifier, bannerRevenue_);
    }
    // pumping_ is still true while handlers run, so their EnsurePumping calls normally post
    // nothing. This check picks up what they queued and keeps it to one pump.
    if (HasWork() || !pending_.empty() || bannerRevenueDue_) {
        PostPump();
    } else {
        pumping_ = false;
    }
}

// Work is whatever needs a pump in the next frame. A visible overlay counts even after its
// countdown, since Pump renews the input capture for it.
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
            // Queued before the loads below are advanced, so listeners hear of initialisation
            // ahead of a load that completes in the same step.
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
                // With a delay of 1.0 and steps of 0.4 the load completes on the third step, when
                // -0.2 is left.
                if (unit.loadLeft > 0.0f) {
                    continue;
                }
                MaxAdCallbacks* callbacks = kind.callbacks;
                const std::string adUnitId = id;
                // Both draws are made for every completed load, so one rate
                // changed leaves the other's outcomes where they were.
                const bool failed = Draw() < settings_.loadFailureRate;
                const bool filled = Draw() < settings_.fillRate;
                // Online with a failure rate of 0.1 and a fill rate of 0.8, about 72% of loads
                // succeed, 10% fail and 18% find no fill.
                if (online && !failed && filled) {
                    unit.status = UnitStatus::Ready;
                    const MaxAdInfo info = Info(kind, adUnitId);
                    Verbose(std::string("loaded ") + kind.format + " " + adUnitId);
                    Notify(
                        [callbacks, adUnitId, info] { callbacks->OnAdLoadedEvent.Invoke(adUnitId, info); });
                } else {
                    // Back to Idle so that a new request is accepted; nothing here retries by
                    // itself.
                    unit.status = UnitStatus::Idle;
                    // One cause is reported when several apply: being offline comes before a
                    // failed request, and that before no fill.
                    const MaxErrorInfo error = !online ? MaxErrorInfo{NO_NETWORK, "No internet connection"}
                                               : failed ? MaxErrorInfo{NETWORK_ERROR, "The ad request failed"}
                                                        : MaxErrorInfo{NO_FILL, "No Fill"};
                    Verbose(std::string("load failed ") + kind.format + " " + adUnitId + ": " + error.message);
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
            // Keeps this block to one run per showing, so the reward is not granted again while
            // the overlay waits to be closed.
            overlayFinished_ = true;
            overlay_.closeAvailable = true;
            overlay_.skipAvailable = false;
            if (overlay_.kind == AdsType::Rewarded) {
                overlay_.rewardEarned = true;
                const Kind& kind = KindOf(AdsType::Rewarded);
                MaxAdCallbacks* callbacks = kind.callbacks;
                const std::string adUnitId = overlay_.adUnitId;
                const MaxAdInfo info = Info(kind, adUnitId);
                // Queued while the overlay is still up, so it precedes the hidden notification
                // that CloseOverlay queues.
                Notify([callbacks, adUnitId, info] {
                    callbacks->OnAdReceivedRewardEvent.Invoke(adUnitId, MaxReward{"reward", 1}, info);
                });
            }
            // Headless runs close the advertisement themselves, which lets the hidden notification
            // follow without input.
            if (engine::Application::isHeadless) {
                CloseOverlay();
            }
        }
    }
    // An interval of zero or less turns banner revenue off.
    if (banner_.visible && settings_.bannerRevenueIntervalSeconds > 0.0f) {
        bannerRevenueLeft_ -= seconds;
        if (bannerRevenueLeft_ <= 0.0f) {
            // Adding the interval keeps the overshoot: with 10 seconds, 0.5 left and a step of
            // 0.75, the next payment is due in 9.75. After a very long step the value stays
            // negative and following steps pay one interval each.
            bannerRevenueLeft_ += settings_.bannerRevenueIntervalSeconds;
            // Paid every few seconds for as long as a banner shows: the
            // record is kept here (its strings keep their room) and paid
            // at the end of this pump, instead of a queued closure.
            bannerRevenue_.adUnitIdentifier = banner_.adUnitId;
            bannerRevenue_.adFormat = "BANNER";
            bannerRevenue_.networkName = settings_.networkName;
            bannerRevenue_.placement.clear();
            bannerRevenue_.revenue = settings_.bannerRevenue;
            // Pump pays this after the queued notifications, so a banner payment comes last in its
            // pump.
            bannerRevenueDue_ = true;
            EnsurePumping();
        }
    }
}

} // namespace Zelmar::Ads
