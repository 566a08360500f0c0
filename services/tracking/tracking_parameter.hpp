/*
 * Gives the parameter names one shared spelling, for use as the name arguments of TrackEvent
 * beside the event names in TrackingEvent.
 */
#pragma once

#include <string_view>

namespace Zelmar::Tracking {

// Parameter names the game sends.
class TrackingParameter final {
public:
    static constexpr std::string_view Level = "level";
    static constexpr std::string_view AdPosition = "ad_position";
    static constexpr std::string_view Booster = "booster";
    static constexpr std::string_view RewardItem = "reward_item";

    TrackingParameter() = delete;
};

} // namespace Zelmar::Tracking
