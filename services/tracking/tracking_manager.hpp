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

    // Screen views go out whatever the master switch says.
    static void TrackScreen(std::string_view screen);
    // Every ITracker::TrackEvent overload, with the same parameters.
    template <class... Args>
    requires requires(ITracker& t, std::string_view name, const Args&... args) {
        t.TrackEvent(name, args...);
    }
    static void TrackEvent(std::string_view _eventName, const Args&... args) {
        Forward([&](ITracker& t) { t.TrackEvent(_eventName, args...); });
    }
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
    // The one fan-out: nothing while the master switch is off, else every
    // tracker in list order.
    template <class F> static void Forward(const F& call) {
        if (!canCollectUserData_) {
            return;
        }
        for (const auto& tracker : trackers) {
            call(*tracker);
        }
    }

    static inline bool canCollectUserData_ = true;
};

} // namespace Zelmar::Tracking
