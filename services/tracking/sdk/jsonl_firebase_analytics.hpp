#pragma once

#include "services/tracking/sdk/i_firebase_analytics.hpp"

namespace Zelmar::Tracking {

// Firebase Analytics stand-in: every call becomes a line of
// analytics/analytics_events.jsonl and a "track" trace record.
class JsonlFirebaseAnalytics final : public IFirebaseAnalytics {
public:
    static constexpr std::string_view SERVICE = "firebase";
    // The stand-in\'s file in the analytics folder.
    static constexpr std::string_view FILE_NAME = "analytics_events.jsonl";

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
};

} // namespace Zelmar::Tracking
