/*
 * Converts a tracking value to text by visiting the variant, with one overload per alternative.
 */
#include "services/tracking/tracking_value.hpp"

#include <sstream>

namespace Zelmar::Tracking {

namespace {

// Default stream formatting keeps six significant digits and drops trailing zeros: 3.0 gives "3",
// 1234567.0 gives "1.23457e+06". std::to_string would give "3.000000".
template <class F> std::string FloatText(F value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string TrackingValueText(const TrackingValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(double d) const { return FloatText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

} // namespace Zelmar::Tracking
