#pragma once

#include <string_view>

namespace Zelmar::Tracking {

// Values of the "ad_position" parameter: where a rewarded advertisement paid out.
class AdPosition final {
public:
    static constexpr std::string_view XStarWin = "win_xStar";
    static constexpr std::string_view BuySkin = "buy_skin";
    static constexpr std::string_view BuyBooster = "buy_booster";
    static constexpr std::string_view GetLevelReward = "get_level_reward";
    static constexpr std::string_view Revive = "revive_reward";

    AdPosition() = delete;
};

} // namespace Zelmar::Tracking
