#pragma once

#include "services/tracking/sdk/analytics_parameter.hpp"
#include "services/tracking/sdk/app_event_parameters.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zelmar::Tracking {

// Where the analytics stand-ins deliver: one JSON line per call appended to
// analytics/<fileName> under the save directory, and the same record as a
// "track" record in the run's trace (with "service" added). Each file stays
// open while the save directory stays the same; one that reaches the size
// limit becomes "<fileName>.1" (replacing the older one) and a new file
// starts, so a long-played save folder holds at most two files per service.
class AnalyticsLog final {
public:
    static constexpr std::uintmax_t DEFAULT_ROTATE_BYTES = 1u << 20;

    // `record` must be an object. Without a save directory only the trace
    // gets it; a file that cannot be written costs one error line per run.
    static void Write(std::string_view service, std::string_view fileName, const nlohmann::json& record);
    // Closes every open file (the next line opens it again).
    static void CloseAll();
    // The size at which a file is rotated; tests shrink it.
    static void SetRotateBytes(std::uintmax_t bytes);

    // Parameters as [[name, value], …] in their order, each value keeping
    // its JSON kind (integer, number, string, boolean, null).
    static nlohmann::json ParametersJson(const std::vector<AnalyticsParameter>& parameters);
    static nlohmann::json ParametersJson(const AppEventParameters& parameters);

    AnalyticsLog() = delete;
};

} // namespace Zelmar::Tracking
