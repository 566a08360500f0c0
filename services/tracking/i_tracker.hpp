#pragma once

#include "services/tracking/tracking_value.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zelmar::Tracking {

// One analytics service. Every call comes from the main thread and reports
// nothing back.
class ITracker {
public:
    virtual ~ITracker() = default;

    virtual void Init() = 0;
    virtual void TrackScreen(std::string_view screen) = 0;
    virtual void TrackEvent(std::string_view _eventName) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                            std::string_view _paramValue) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                            int32_t _paramValue) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                            std::string_view _paramValue1, std::string_view _paramName2,
                            std::string_view _paramValue2) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                            std::string_view _paramValue1, std::string_view _paramName2,
                            int32_t _paramValue2) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1, int32_t _paramValue1,
                            std::string_view _paramName2, int32_t _paramValue2) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                            std::string_view _paramValue1, std::string_view _paramName2,
                            float _paramValue2) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                            std::string_view _paramValue1, std::string_view _paramName2,
                            std::string_view _paramValue2, std::string_view _paramName3,
                            std::string_view _paramValue3) = 0;
    virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                            std::string_view _paramValue1, std::string_view _paramName2,
                            std::string_view _paramValue2, std::string_view _paramName3,
                            int32_t _paramValue3) = 0;
    // Names and values alternating: name, value, name, value…
    virtual void TrackEvent(std::string_view _eventName, const std::vector<TrackingValue>& parameterList) = 0;
    virtual void TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue) = 0;
    virtual void SetCollectDataEnabled(bool isEnabled) = 0;
    virtual void TrackLevelStart(int32_t level) = 0;
    virtual void TrackLevelCompleted(int32_t level, int32_t playTime) = 0;
    virtual void TrackLevelFail(int32_t level, int32_t playTime) = 0;
};

} // namespace Zelmar::Tracking
