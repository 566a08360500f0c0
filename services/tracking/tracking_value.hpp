#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Zelmar::Tracking {

// One element of an event's parameter list (names and values alternate).
// std::monostate stands for a missing value.
using TrackingValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// The value as text: decimal numbers, "True"/"False", "" for none.
std::string TrackingValueText(const TrackingValue& value);

} // namespace Zelmar::Tracking
