#pragma once

#include <string_view>

namespace Zelmar::RemoteConfig {

// The game's remote keys. Each is read with the getter of its type:
// INT — level_data, level_show_inter_ads, num_game_mode,
//       INTER_ADS_INTERVAL_TIME, REWARD_REPLACE_INTER_COUNT,
//       LEVEL_SHOW_SPIN_REWARD_AD, MOVEMENT_REMOTE_TYPE;
// BOOL — is_show_banner_in_gpl, SHOULD_SHOW_APP_OPEN_ADS, IS_SHOW_ADS_FIRST_OPEN.
class RemoteConfigParameters final {
public:
    static constexpr std::string_view level_data = "level_data";
    static constexpr std::string_view is_show_banner_in_gpl = "is_show_banner_in_gpl";
    static constexpr std::string_view level_show_inter_ads = "level_show_inter_ads";
    static constexpr std::string_view num_game_mode = "num_game_mode";
    static constexpr std::string_view INTER_ADS_INTERVAL_TIME = "inter_ads_interval_time";
    static constexpr std::string_view SHOULD_SHOW_APP_OPEN_ADS = "should_show_app_open_ads";
    static constexpr std::string_view REWARD_REPLACE_INTER_COUNT = "reward_replace_inter_count";
    static constexpr std::string_view LEVEL_SHOW_SPIN_REWARD_AD = "level_show_spin_reward_ad";
    static constexpr std::string_view MOVEMENT_REMOTE_TYPE = "movement_remote_type";
    static constexpr std::string_view IS_SHOW_ADS_FIRST_OPEN = "is_show_ads_first_open";

    RemoteConfigParameters() = delete;
};

} // namespace Zelmar::RemoteConfig
