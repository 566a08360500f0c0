#pragma once

#include "services/tracking/sdk/analytics_parameter.hpp"

#include <string_view>
#include <vector>

namespace Zelmar::Tracking {

// Firebase Analytics as the trackers use it.
class IFirebaseAnalytics {
public:
    static constexpr std::string_view EventScreenView = "screen_view";
    static constexpr std::string_view ParameterScreenName = "screen_name";

    virtual ~IFirebaseAnalytics() = default;
    // Parameters in the given order.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace Zelmar::Tracking
