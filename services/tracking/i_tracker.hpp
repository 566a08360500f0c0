#pragma once

#include "services/tracking/tracking_call.hpp"
#include "services/tracking/tracking_value.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zelmar::Tracking {

// One analytics service. Every call comes from the main thread and reports
// nothing back. The typed operations are written once, here: each builds a
// TrackingCall and hands it to the tracker's one Send, so a tracker cannot
// forget an overload and every tracker sees the calls in the same shape.
class ITracker {
public:
    ITracker() = default;
    ITracker(const ITracker&) = delete;
    ITracker& operator=(const ITracker&) = delete;
    virtual ~ITracker() = default;

    // Set-up, once, before the first call reaches the tracker.
    virtual void Init() {}

    void TrackScreen(std::string_view screen);
    void TrackEvent(std::string_view _eventName);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName, std::string_view _paramValue);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName, int32_t _paramValue);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, std::string_view _paramValue2);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, int32_t _paramValue2);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, int32_t _paramValue1,
                    std::string_view _paramName2, int32_t _paramValue2);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, float _paramValue2);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, std::string_view _paramValue2, std::string_view _paramName3,
                    std::string_view _paramValue3);
    void TrackEvent(std::string_view _eventName, std::string_view _paramName1, std::string_view _paramValue1,
                    std::string_view _paramName2, std::string_view _paramValue2, std::string_view _paramName3,
                    int32_t _paramValue3);
    // Names and values alternating: name, value, name, value…
    void TrackEvent(std::string_view _eventName, const std::vector<TrackingValue>& parameterList);
    void TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue);
    void SetCollectDataEnabled(bool isEnabled);
    void TrackLevelStart(int32_t level);
    void TrackLevelCompleted(int32_t level, int32_t playTime);
    void TrackLevelFail(int32_t level, int32_t playTime);

protected:
    // The tracker's whole behaviour. Runs on the main thread; must copy what
    // it keeps past the call (the record's views do not outlive it).
    virtual void Send(const TrackingCall& call) = 0;

private:
    void SendEvent(std::string_view name, std::vector<TrackingCall::Parameter> parameters);
};

} // namespace Zelmar::Tracking
