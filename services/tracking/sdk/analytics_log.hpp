#pragma once

#include "services/tracking/sdk/analytics_parameter.hpp"
#include "services/tracking/sdk/app_event_parameters.hpp"

#include <nlohmann/json_fwd.hpp>

#include <vector>

#include <string_view>

namespace Zelmar::Tracking {

// Where the analytics stand-ins deliver: one JSON line per call appended to
// analytics/<service>.jsonl under the save directory, and the same record as
// a "track" record in the run's trace (with "service" added).
class AnalyticsLog final {
public:
    // `record` must be an object. Without a save directory only the trace
    // gets it; a file that cannot be written costs one error line per run.
    static void Write(std::string_view service, const nlohmann::json& record);

    // Parameters as [[name, value], …] in their order, each value keeping
    // its JSON kind (integer, number, string, boolean, null).
    static nlohmann::json ParametersJson(const std::vector<AnalyticsParameter>& parameters);
    static nlohmann::json ParametersJson(const AppEventParameters& parameters);

    AnalyticsLog() = delete;
};

} // namespace Zelmar::Tracking
