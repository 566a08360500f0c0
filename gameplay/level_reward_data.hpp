#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlayerProfile;

struct RawStageProgressReward {
    int Id = 0;           // 1, 2, 3, … in list order: row index = Id − 1
    std::string SkinName; // an ImposterSkinType value name
    int StageQty = 0;     // levels to win to fill the reward
    bool RequireAds = false;
};

// The authoring copy of the reward rows; the game reads only progressRewards.
struct RawStageProgressRewardData {
    std::vector<RawStageProgressReward> rawStageProgressRewards;
};

// The level-progress rewards and the choice of which one the player fills
// next. The choice reads and writes the player profile bound with SetProfile.
class LevelRewardData final {
public:
    static constexpr std::string_view GET_LEVEL_REWARD_EVENT = "get_level_reward";
    static constexpr std::string_view REWARD_ITEM_PARAMETER = "reward_item";

    // Receives an analytics event with one parameter.
    using Tracker = std::function<void(std::string_view eventName, std::string_view parameterName,
                                       std::string_view value)>;

    void SetProfile(PlayerProfile* playerProfile) { profile = playerProfile; }
    void SetTracker(Tracker rewardTracker) { tracker = std::move(rewardTracker); }

    // True while a reward is left to earn.
    bool CheckRewardProgress() const;
    // The player claims (true) or skips (false) the reward being filled.
    void GetReward(bool isGet);
    // Moves to the first reward neither granted nor just claimed or skipped;
    // nothing changes when none is left.
    void ChooseNextReward();

    std::vector<RawStageProgressReward> progressRewards;

private:
    PlayerProfile* profile = nullptr;
    Tracker tracker;
};
