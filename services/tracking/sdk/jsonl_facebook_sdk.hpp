#pragma once

#include "services/tracking/sdk/i_facebook_sdk.hpp"

#include <memory>

namespace Zelmar::Tracking {

// Facebook SDK stand-in: initialises on the next main-thread turn (so, as on
// a device, events raised right after Init find it not yet ready), and
// delivers each call as a line of analytics/app_events.jsonl and a "track"
// trace record. It never hides the game.
class JsonlFacebookSdk final : public IFacebookSdk {
public:
    static constexpr std::string_view SERVICE = "facebook";
    // The stand-in\'s file in the analytics folder.
    static constexpr std::string_view FILE_NAME = "app_events.jsonl";

    JsonlFacebookSdk();

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideUnity) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const AppEventParameters& parameters) override;

private:
    bool initialized_ = false;
    bool initStarted_ = false;
    std::shared_ptr<char> alive_;
};

} // namespace Zelmar::Tracking
