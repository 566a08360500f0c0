#pragma once

#include "services/tracking/sdk/i_firebase_analytics.hpp"

namespace Zelmar::Tracking {

// Firebase Analytics stand-in: every call becomes a line of
// analytics/firebase.jsonl and a "track" trace record.
class JsonlFirebaseAnalytics final : public IFirebaseAnalytics {
public:
    static constexpr std::string_view SERVICE = "firebase";

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
};

} // namespace Zelmar::Tracking
