#pragma once

#include "services/tracking/tracking_value.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Zelmar::Tracking {

// One call the game made on a tracker, as a record: every typed overload of
// ITracker fills one of these, so each tracker turns the game's calls into
// its service's calls in a single place. The views point into the caller's
// arguments and live only for the duration of the send.
struct TrackingCall {
    enum class Kind {
        Screen,         // name = screen
        Event,          // name = event, parameters in the caller's order (0 to 3)
        EventList,      // name = event, list = names and values alternating
        UserProperty,   // name = property, text = value
        CollectData,    // enabled
        LevelStart,     // level
        LevelCompleted, // level, playTime
        LevelFail,      // level, playTime
    };

    struct Parameter {
        std::string_view name;
        TrackingValue value;
    };

    Kind kind = Kind::Event;
    std::string_view name;
    std::vector<Parameter> parameters;
    const std::vector<TrackingValue>* list = nullptr;
    std::string_view text;
    bool enabled = false;
    int32_t level = 0;
    int32_t playTime = 0;
};

} // namespace Zelmar::Tracking
