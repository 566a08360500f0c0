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

    // Stored, read nowhere.
    bool canCollectData = true;
    // Reused by every parameterised event, cleared and filled right before
    // its log call.
    AppEventParameters parameters;

protected:
    void Send(const TrackingCall& call) override;

private:
    using Pairs = std::vector<std::pair<std::string, TrackingValue>>;

    // Runs the task now if the SDK is ready, else once, LOG_DELAY_SECONDS later.
    void LogTask(std::function<void()> task);
    void LogWithParameters(std::string_view name, Pairs pairs);
    void LogList(std::string_view name, const std::vector<TrackingValue>& parameterList);

    std::shared_ptr<IFacebookSdk> sdk_;
    std::shared_ptr<char> alive_;
};

} // namespace Zelmar::Tracking
