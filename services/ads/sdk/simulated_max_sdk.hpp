#pragma once

#include "services/ads/sdk/ad_overlay_state.hpp"
#include "services/ads/sdk/i_max_sdk.hpp"
#include "services/ads/sdk/simulated_network_settings.hpp"

#include "engine/input/input_capture.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Zelmar::Ads {

// A local stand-in for the MAX network. Loads complete after the authored
// delay; without an internet connection they fail, and otherwise they fail
// or find no fill at the authored rates. A shown full-screen advertisement
// is an overlay with a countdown that takes every tap and key while it
// shows (it holds the input capture), closed by the player (CloseOverlay,
// or a tap on its button) once its close works, or by itself at the end of
// the countdown in headless runs. A rewarded advertisement that reaches the
// end of its countdown grants its reward before it hides; a skippable one
// can be left before that, without reward.
//
// Time is real (unscaled) frame time. Every notification is delivered at the
// start of a later frame, from the main-thread queue, never inside a call.
class SimulatedMaxSdk final : public IMaxSdk, public engine::InputCapture {
public:
    // With the authored settings (SetAuthoredSettings).
    SimulatedMaxSdk();
    explicit SimulatedMaxSdk(SimulatedNetworkSettings settings);
    ~SimulatedMaxSdk() override;
    SimulatedMaxSdk(const SimulatedMaxSdk&) = delete;
    SimulatedMaxSdk& operator=(const SimulatedMaxSdk&) = delete;

    // The live instance created last, for the renderer and the window's
    // close button; nullptr when there is none.
    static SimulatedMaxSdk* Current();

    // The settings a default-constructed network runs with.
    static void SetAuthoredSettings(SimulatedNetworkSettings settings);
    static const SimulatedNetworkSettings& AuthoredSettings();

    MaxSdkCallbacks& Callbacks() override { return callbacks_; }
    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void ShowMediationDebugger() override;

    void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void LoadAppOpenAd(const std::string& adUnitId) override;
    void ShowAppOpenAd(const std::string& adUnitId) override;

    const AdOverlayState& Overlay() const { return overlay_; }
    const AdBannerState& Banner() const { return banner_; }
    // The player's close (or skip) button; false (and nothing happens) while
    // it does not work yet. Skipping a rewarded advertisement forfeits the
    // reward.
    bool CloseOverlay();
    // The player taps the advertisement on screen.
    void ClickOverlay();

    // Taps while the overlay shows: on the close button it closes (when it
    // works), anywhere else it is a click on the advertisement. Escape,
    // Enter and the gamepad's south and east buttons press the close button.
    void OnCapturedPointer(const engine::PointerEvent& e) override;
    void OnCapturedControl(engine::ControlRef ref, engine::Vector2 value) override;
    const SimulatedNetworkSettings& settings() const { return settings_; }

private:
    enum class UnitStatus { Idle, Loading, Ready };
    struct Unit {
        UnitStatus status = UnitStatus::Idle;
        float loadLeft = 0.0f;
    };
    // One full-screen advertisement kind.
    struct Kind {
        AdsType type;
        const char* format;
        MaxAdCallbacks* callbacks;
        float seconds;
        double revenue;
        std::map<std::string, Unit> units;
    };

    Kind& KindOf(AdsType type);
    const Kind& KindOf(AdsType type) const;
    bool IsReady(AdsType type, const std::string& adUnitId) const;
    void Load(AdsType type, const std::string& adUnitId);
    void Show(AdsType type, const std::string& adUnitId);
    MaxAdInfo Info(const Kind& kind, const std::string& adUnitId) const;

    // Queues a notification for the next delivery and keeps the clock going.
    void Notify(std::function<void()> notification);
    void EnsurePumping();
    void PostPump();
    // True for a network still alive under that generation (the main-thread
    // queue may outlive the network that posted to it).
    static bool IsLive(const SimulatedMaxSdk* sdk, uint64_t generation);
    void Pump();
    void HideOverlay();
    // A uniform draw in [0, 1) from the network's own generator.
    double Draw();
    void Advance(float seconds);
    bool HasWork() const;
    void Verbose(const std::string& text) const;

    SimulatedNetworkSettings settings_;
    MaxSdkCallbacks callbacks_;
    std::string sdkKey_;
    bool verbose_ = false;
    bool initStarted_ = false;
    bool initialized_ = false;
    float initLeft_ = 0.0f;
    std::vector<Kind> kinds_;
    AdOverlayState overlay_;
    bool overlayFinished_ = false;
    AdBannerState banner_;
    bool bannerShowRequested_ = false;
    float bannerRevenueLeft_ = 0.0f;
    MaxAdInfo bannerRevenue_;
    bool bannerRevenueDue_ = false;
    std::vector<std::function<void()>> pending_;
    // The batch being delivered; kept so its storage is reused.
    std::vector<std::function<void()>> delivering_;
    bool pumping_ = false;
    double lastPumpTime_ = 0.0;
    int64_t lastPumpFrame_ = -1;
    uint64_t generation_ = 0;
    std::mt19937 random_;
};

} // namespace Zelmar::Ads
