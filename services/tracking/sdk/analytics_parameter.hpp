#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Zelmar::Tracking {

// A typed Firebase Analytics event parameter.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

} // namespace Zelmar::Tracking
