/*
 * Gives the event names one shared spelling as compile-time string views that can be passed
 * straight to TrackEvent.
 */
#pragma once

#include <string_view>

namespace Zelmar::Tracking {

// Event names the game sends.
class TrackingEvent final {
public:
    // The text is what the trackers receive, so editing a value changes the reported event, while
    // renaming the constant does not.
    static constexpr std::string_view ShowRewardAd = "show_reward_ad";
    static constexpr std::string_view CloseRewardAd = "close_reward_ad";
    static constexpr std::string_view ShowInterAd = "show_inter_ad";
    static constexpr std::string_view CloseInterAd = "close_inter_ad";
    static constexpr std::string_view ShowOpenAppAd = "show_open_app_ad";
    static constexpr std::string_view CloseOpenAppAd = "close_open_app_ad";
    static constexpr std::string_view RewardCompleted = "reward_completed";
    static constexpr std::string_view UseBooster = "use_booster";
    static constexpr std::string_view GetLevelReward = "get_level_reward";
    static constexpr std::string_view StartLevel = "start_level";
    static constexpr std::string_view Win = "win";
    static constexpr std::string_view Lose = "lose";
    static constexpr std::string_view NextChapter = "next_chapter";

    // The class only scopes constants, so no instance can be made.
    TrackingEvent() = delete;
};

} // namespace Zelmar::Tracking
