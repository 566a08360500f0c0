/*
 * Turns each Firebase call into a JSON object whose "call" field names the method, and hands it to
 * AnalyticsLog::Write. No state is kept here, so each record stands alone and file handling,
 * rotation and locking stay with the log.
 */
#include "services/tracking/sdk/jsonl_firebase_analytics.hpp"

#include "services/tracking/sdk/analytics_log.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::Tracking {

void JsonlFirebaseAnalytics::LogEvent(std::string_view name,
                                      const std::vector<AnalyticsParameter>& parameters) {
    AnalyticsLog::Write(SERVICE, FILE_NAME, {{"call", "LogEvent"},
                                  {"event", std::string(name)},
                                  {"params", AnalyticsLog::ParametersJson(parameters)}});
}

void JsonlFirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    AnalyticsLog::Write(
        SERVICE, FILE_NAME, {{"call", "SetUserProperty"}, {"name", std::string(name)}, {"value", std::string(value)}});
}

} // namespace Zelmar::Tracking
