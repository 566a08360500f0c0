#pragma once

#include "services/tracking/i_tracker.hpp"
#include "services/tracking/sdk/i_firebase_analytics.hpp"

#include <memory>

namespace Zelmar::Tracking {

// Sends the game's events to Firebase Analytics: strings stay strings,
// integers become 64-bit integers, floats become doubles.
class FirebaseTracker final : public ITracker {
public:
    // Over the JSON-lines stand-in.
    FirebaseTracker();
    explicit FirebaseTracker(std::shared_ptr<IFirebaseAnalytics> analytics);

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

    // Stored, read nowhere: the master switch is TrackingManager's.
    bool canCollectData = true;

private:
    std::shared_ptr<IFirebaseAnalytics> analytics_;
};

} // namespace Zelmar::Tracking
