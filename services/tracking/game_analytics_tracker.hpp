#pragma once

#include "services/tracking/i_tracker.hpp"

namespace Zelmar::Tracking {

// GameAnalytics is wired but sends nothing in this game.
class GameAnalyticsTracker final : public ITracker {
protected:
    void Send(const TrackingCall& /*call*/) override {}
};

} // namespace Zelmar::Tracking
