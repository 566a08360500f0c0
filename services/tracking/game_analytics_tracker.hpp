#pragma once

#include "services/tracking/i_tracker.hpp"

namespace Zelmar::Tracking {

// GameAnalytics is wired but sends nothing in this game.
class GameAnalyticsTracker final : public ITracker {
public:
    void Init() override {}
    void TrackScreen(std::string_view) override {}
    void TrackEvent(std::string_view) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view) override {}
    void TrackEvent(std::string_view, std::string_view, int32_t) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view, std::string_view,
                    std::string_view) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view, std::string_view,
                    int32_t) override {}
    void TrackEvent(std::string_view, std::string_view, int32_t, std::string_view, int32_t) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view, std::string_view, float) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
                    std::string_view, std::string_view) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
                    std::string_view, int32_t) override {}
    void TrackEvent(std::string_view, const std::vector<TrackingValue>&) override {}
    void TrackUserProperty(std::string_view, std::string_view) override {}
    void SetCollectDataEnabled(bool) override {}
    void TrackLevelStart(int32_t) override {}
    void TrackLevelCompleted(int32_t, int32_t) override {}
    void TrackLevelFail(int32_t, int32_t) override {}
};

} // namespace Zelmar::Tracking
