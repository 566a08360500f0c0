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

    // Stored, read nowhere: the master switch is TrackingManager's.
    bool canCollectData = true;

protected:
    void Send(const TrackingCall& call) override;

private:
    void LogList(std::string_view name, const std::vector<TrackingValue>& parameterList);

    std::shared_ptr<IFirebaseAnalytics> analytics_;
};

} // namespace Zelmar::Tracking
