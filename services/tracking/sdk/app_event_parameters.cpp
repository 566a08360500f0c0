/*
 * Stores and looks up parameters by a linear scan over a vector, which keeps first-set order
 * without a second index.
 */
#include "services/tracking/sdk/app_event_parameters.hpp"

namespace Zelmar::Tracking {

void AppEventParameters::Set(std::string_view name, TrackingValue value) {
    for (Entry& e : entries_) {
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(name), std::move(value));
}

// The pointer goes into the vector, so a later Set or Clear can invalidate it.
const TrackingValue* AppEventParameters::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.first == name) {
            return &e.second;
        }
    }
    return nullptr;
}

} // namespace Zelmar::Tracking
