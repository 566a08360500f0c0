#pragma once

#include "services/tracking/i_tracker.hpp"
#include "services/tracking/tracker_type.hpp"

#include "core/singleton.hpp"
#include "core/singleton_attribute.hpp"

#include <memory>
#include <vector>

namespace Zelmar::Tracking {

// The one way analytics leave the game: each static call goes, unchanged, to
// every tracker in order. While CanCollectUserData is false only screen
// views are sent. Calls made before the manager has woken send nothing.
class TrackingManager final : public Core::Singleton<TrackingManager> {
public:
    static inline const Core::SingletonAttribute SINGLETON_ATTRIBUTE{"TrackingManager", true};
    static constexpr int EXECUTION_ORDER = -5000;

    TrackingManager();

    // Builds `trackers` from `trackerTypes`.
    void Init() override;

    static void SetEnableUserDataCollected(bool isEnabled);

    static void TrackScreen(std::string_view screen);
    static void TrackEvent(std::string_view _eventName);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                           std::string_view _paramValue);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName, int32_t _paramValue);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                           std::string_view _paramValue1, std::string_view _paramName2,
                           std::string_view _paramValue2);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                           std::string_view _paramValue1, std::string_view _paramName2, int32_t _paramValue2);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName1, int32_t _paramValue1,
                           std::string_view _paramName2, int32_t _paramValue2);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                           std::string_view _paramValue1, std::string_view _paramName2, float _paramValue2);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                           std::string_view _paramValue1, std::string_view _paramName2,
                           std::string_view _paramValue2, std::string_view _paramName3,
                           std::string_view _paramValue3);
    static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                           std::string_view _paramValue1, std::string_view _paramName2,
                           std::string_view _paramValue2, std::string_view _paramName3, int32_t _paramValue3);
    static void TrackEvent(std::string_view _eventName, const std::vector<TrackingValue>& parameterList);
    static void TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue);
    static void TrackLevelStart(int32_t level);
    static void TrackLevelCompleted(int32_t level, int32_t playTime);
    static void TrackLevelFail(int32_t level, int32_t playTime);

    // Editor setting: which trackers to create, in order.
    std::vector<TrackerType> trackerTypes;

    // The live trackers, for the whole process.
    static inline std::vector<std::unique_ptr<ITracker>> trackers;
    static bool CanCollectUserData() { return canCollectUserData_; }

private:
    template <class F> static void Forward(F&& call);

    static inline bool canCollectUserData_ = true;
};

} // namespace Zelmar::Tracking
