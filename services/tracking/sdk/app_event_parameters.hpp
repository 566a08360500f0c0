#pragma once

#include "services/tracking/tracking_value.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelmar::Tracking {

// The parameter map of a Facebook app event: one value per name, kept in the
// order the names were first set.
class AppEventParameters final {
public:
    using Entry = std::pair<std::string, TrackingValue>;

    void Reserve(std::size_t count) { entries_.reserve(count); }
    void Clear() { entries_.clear(); }
    // A name set twice keeps its first place and takes the new value.
    void Set(std::string_view name, TrackingValue value);
    const TrackingValue* Find(std::string_view name) const;

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace Zelmar::Tracking
