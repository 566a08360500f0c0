#pragma once

#include "services/tracking/sdk/app_event_parameters.hpp"

#include <functional>
#include <optional>
#include <string_view>

namespace Zelmar::Tracking {

// Facebook app events as the tracker uses them.
class IFacebookSdk {
public:
    virtual ~IFacebookSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Both handlers run on the main thread: onInitComplete once, when the
    // initialisation has ended (well or not); onHideUnity whenever the SDK
    // hides (false) or shows (true) the game.
    virtual void Init(std::function<void()> onInitComplete,
                      std::function<void(bool isGameShown)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             const AppEventParameters& parameters) = 0;
};

} // namespace Zelmar::Tracking
