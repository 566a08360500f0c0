/*
 * Tracks which progress reward the player is filling and grants it on a claim. GetReward clears
 * the progress, unlocks the skin and records the reward's Id as text in the profile's
 * alreadyReward, then ChooseNextReward picks the next row by looking through that list.
 */
#include "gameplay/level_reward_data.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/player_profile.hpp"

#include "engine/log.hpp"

#include <algorithm>

bool LevelRewardData::CheckRewardProgress() const {
    if (profile == nullptr) {
        engine::Log::Error("LevelRewardData.CheckRewardProgress: no player profile");
        return false;
    }
    // Only the counts are compared, so this relies on each reward being recorded once.
    return profile->alreadyReward.size() < progressRewards.size();
}

void LevelRewardData::GetReward(bool isGet) {
    if (profile == nullptr) {
        engine::Log::Error("LevelRewardData.GetReward: no player profile");
        return;
    }
    PlayerProfile& p = *profile;
    // Progress is cleared for a skip as well as a claim, and even if no next reward is found.
    p.unlockRewardProcessValue = 0;
    if (isGet) {
        // The index comes from the stored settings and may point past the list.
        if (p.nowRewardUnlock < 0 || static_cast<std::size_t>(p.nowRewardUnlock) >= progressRewards.size()) {
            engine::Log::Error("LevelRewardData.GetReward: no reward at index " +
                               std::to_string(p.nowRewardUnlock));
        } else {
            const RawStageProgressReward& reward =
                progressRewards[static_cast<std::size_t>(p.nowRewardUnlock)];
            ImposterSkinType skin{};
            if (TryParse(reward.SkinName, skin)) {
                p.skinProfile.UnlockSkin(skin);
            } else {
                engine::Log::Error("LevelRewardData.GetReward: \"" + reward.SkinName +
                                   "\" is not a skin name");
            }
            const std::string id = std::to_string(reward.Id);
            // The Id is recorded even when the skin name fails to parse, so ChooseNextReward does
            // not offer that row again.
            p.alreadyReward.push_back(id);
            if (tracker) {
                tracker(GET_LEVEL_REWARD_EVENT, REWARD_ITEM_PARAMETER, id);
            }
        }
    }
    ChooseNextReward();
}

void LevelRewardData::ChooseNextReward() {
    if (profile == nullptr) {
        engine::Log::Error("LevelRewardData.ChooseNextReward: no player profile");
        return;
    }
    PlayerProfile& p = *profile;
    for (const RawStageProgressReward& reward : progressRewards) {
        const std::string id = std::to_string(reward.Id);
        const bool granted =
            std::find(p.alreadyReward.begin(), p.alreadyReward.end(), id) != p.alreadyReward.end();
        if (granted) {
            continue;
        }
        // The reward just claimed or skipped is passed over, except before the
        // first grant, when skipping the first reward starts it over.
        if (!p.alreadyReward.empty() && reward.Id == p.nowRewardUnlock + 1) {
            // nowRewardUnlock is a row index and Id is one higher. With "1" granted and
            // nowRewardUnlock at 1, Id 2 is passed over and Id 3 is chosen, which stores index 2.
            continue;
        }
        p.nowRewardUnlock = reward.Id - 1;
        p.unlockRewardProcessValue = 0;
        return;
    }
}
