#pragma once

#include "services/tracking/i_tracker.hpp"
#include "services/tracking/sdk/app_event_parameters.hpp"
#include "services/tracking/sdk/i_facebook_sdk.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelmar::Tracking {

// Sends the game's events as Facebook app events. An event raised while the
// SDK is still starting is logged once, 3 s (real time) later, whatever the
// SDK's state is by then; the caller never waits.
class FacebookTracker final : public ITracker {
public:
    static constexpr double LOG_DELAY_SECONDS = 3.0;

    // Over the JSON-lines stand-in.
    FacebookTracker();
    explicit FacebookTracker(std::shared_ptr<IFacebookSdk> sdk);

    void Init() override;
    void TrackScreen(std::string_view screen) override;
    void TrackEvent(std::string_view _eventName) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                    std::string_view _paramValue) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName, int32_t _paramValue) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, std::string_view _paramValue2) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, int32_t _paramValue2) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, int32_t _paramValue1,
                    std::string_view _paramName2, int32_t _paramValue2) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, float _paramValue2) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, std::string_view _paramValue2, std::string_view _paramName3,
                    std::string_view _paramValue3) override;
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, std::string_view _paramValue2, std::string_view _paramName3,
                    int32_t _paramValue3) override;
    void TrackEvent(std::string_view _eventName, const std::vector<TrackingValue>& parameterList) override;
    void TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue) override;
    void SetCollectDataEnabled(bool isEnabled) override;
    void TrackLevelStart(int32_t level) override;
    void TrackLevelCompleted(int32_t level, int32_t playTime) override;
    void TrackLevelFail(int32_t level, int32_t playTime) override;

    // Stored, read nowhere.
    bool canCollectData = true;
    // Reused by every parameterised event, cleared and filled right before
    // its log call.
    AppEventParameters parameters;

private:
    using Pairs = std::vector<std::pair<std::string, TrackingValue>>;

    // Runs the task now if the SDK is ready, else once, LOG_DELAY_SECONDS later.
    void LogTask(std::function<void()> task);
    void LogWithParameters(std::string_view name, Pairs pairs);

    std::shared_ptr<IFacebookSdk> sdk_;
    std::shared_ptr<char> alive_;
};

} // namespace Zelmar::Tracking
