#include "services/tracking/tracking_manager.hpp"

#include "services/tracking/facebook_tracker.hpp"
#include "services/tracking/firebase_tracker.hpp"
#include "services/tracking/game_analytics_tracker.hpp"

namespace Zelmar::Tracking {

TrackingManager::TrackingManager() {
    SetExecutionOrder(EXECUTION_ORDER);
}

void TrackingManager::Init() {
    trackers.clear();
    for (TrackerType type : trackerTypes) {
        std::unique_ptr<ITracker> tracker;
        switch (type) {
        case TrackerType::Firebase:
            tracker = std::make_unique<FirebaseTracker>();
            break;
        case TrackerType::Facebook:
            tracker = std::make_unique<FacebookTracker>();
            break;
        case TrackerType::GameAnalytic:
            tracker = std::make_unique<GameAnalyticsTracker>();
            break;
        }
        if (!tracker) {
            continue;
        }
        tracker->Init();
        trackers.push_back(std::move(tracker));
    }
}

template <class F> void TrackingManager::Forward(F&& call) {
    if (!canCollectUserData_) {
        return;
    }
    for (const auto& tracker : trackers) {
        call(*tracker);
    }
}

void TrackingManager::SetEnableUserDataCollected(bool isEnabled) {
    canCollectUserData_ = isEnabled;
    for (const auto& tracker : trackers) {
        tracker->SetCollectDataEnabled(isEnabled);
    }
}

void TrackingManager::TrackScreen(std::string_view screen) {
    for (const auto& tracker : trackers) {
        tracker->TrackScreen(screen);
    }
}

void TrackingManager::TrackEvent(std::string_view _eventName) {
    Forward([&](ITracker& t) { t.TrackEvent(_eventName); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 std::string_view _paramValue) {
    Forward([&](ITracker& t) { t.TrackEvent(_eventName, _paramName, _paramValue); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 int32_t _paramValue) {
    Forward([&](ITracker& t) { t.TrackEvent(_eventName, _paramName, _paramValue); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2) {
    Forward(
        [&](ITracker& t) { t.TrackEvent(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
    Forward(
        [&](ITracker& t) { t.TrackEvent(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 int32_t _paramValue1, std::string_view _paramName2, int32_t _paramValue2) {
    Forward(
        [&](ITracker& t) { t.TrackEvent(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 float _paramValue2) {
    Forward(
        [&](ITracker& t) { t.TrackEvent(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2); });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 std::string_view _paramValue3) {
    Forward([&](ITracker& t) {
        t.TrackEvent(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2, _paramName3,
                     _paramValue3);
    });
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 int32_t _paramValue3) {
    Forward([&](ITracker& t) {
        t.TrackEvent(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2, _paramName3,
                     _paramValue3);
    });
}

void TrackingManager::TrackEvent(std::string_view _eventName,
                                 const std::vector<TrackingValue>& parameterList) {
    Forward([&](ITracker& t) { t.TrackEvent(_eventName, parameterList); });
}

void TrackingManager::TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue) {
    Forward([&](ITracker& t) { t.TrackUserProperty(_propertyName, _propertyValue); });
}

void TrackingManager::TrackLevelStart(int32_t level) {
    Forward([&](ITracker& t) { t.TrackLevelStart(level); });
}

void TrackingManager::TrackLevelCompleted(int32_t level, int32_t playTime) {
    Forward([&](ITracker& t) { t.TrackLevelCompleted(level, playTime); });
}

void TrackingManager::TrackLevelFail(int32_t level, int32_t playTime) {
    Forward([&](ITracker& t) { t.TrackLevelFail(level, playTime); });
}

} // namespace Zelmar::Tracking
