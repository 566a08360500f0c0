/*
 * Builds the configured trackers and fans each static call out to them. Most calls pass through
 * Forward, which drops them while collection is off; screen views and the switch itself loop over
 * the trackers directly.
 */
#include "services/tracking/tracking_manager.hpp"

#include "services/tracking/facebook_tracker.hpp"
#include "services/tracking/firebase_tracker.hpp"
#include "services/tracking/game_analytics_tracker.hpp"

namespace Zelmar::Tracking {

TrackingManager::TrackingManager() {
    SetExecutionOrder(EXECUTION_ORDER);
}

void TrackingManager::Init() {
    // Running Init again destroys the earlier trackers first, so calls are not sent twice. A type
    // listed twice in trackerTypes does give two trackers.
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
        // A value outside the enum matches no case; skipping it keeps null out of the list, which
        // the loops dereference unchecked.
        if (!tracker) {
            continue;
        }
        // Set-up comes before the tracker joins the list, so no forwarded call can reach it
        // earlier.
        tracker->Init();
        trackers.push_back(std::move(tracker));
    }
}

void TrackingManager::SetEnableUserDataCollected(bool isEnabled) {
    canCollectUserData_ = isEnabled;
    // Forward would swallow this call when switching off, and the trackers would not learn of it.
    for (const auto& tracker : trackers) {
        tracker->SetCollectDataEnabled(isEnabled);
    }
}

void TrackingManager::TrackScreen(std::string_view screen) {
    for (const auto& tracker : trackers) {
        tracker->TrackScreen(screen);
    }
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
