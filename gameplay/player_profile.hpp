#pragma once

#include "gameplay/i_profile.hpp"
#include "gameplay/skin_profile.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LevelData;
struct RawSkinData;

// The player's saved progress: position in the chapters, coins, boosters,
// progress rewards and skins. Loaded once when constructed; changed in
// memory by the game and written back by Save.
class PlayerProfile final : public IProfile {
public:
    static constexpr std::string_view LEVEL = "level";
    static constexpr std::string_view CHAPTER = "chapter";
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view BONUS_COIND_BOOTER = "bonus_coin_booter";
    static constexpr std::string_view SHIELD_BOOTER = "shield_booter";
    static constexpr std::string_view ALREADY_REWARD = "already_reward";
    static constexpr std::string_view NOW_REWARD_UNLOCK = "now_reward_unlock";
    static constexpr std::string_view UNLOCK_REWARD_PROCESS_VALUE = "unlock_reward_process_value";

    // Both tables must outlive the profile: the level table decides where a
    // chapter ends, the skin table how many skins there are.
    PlayerProfile(const LevelData& levelData, const RawSkinData& rawSkinData);
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    void Load() override;
    void Save() override;

    // Adds coins and raises an AddCointEvent with the new balance.
    void AddCoin(int bonus);
    // Refuses (false, nothing changed) a spend larger than the balance.
    bool ConsumeCoin(int amount);
    // Records a won level: the next level, or the next chapter's first.
    void CompleteLevel();

    // True when anything Save writes differs from what was last loaded or
    // saved: the game writes progress as soon as it is made, whoever made it.
    bool ChangedSinceSaved() const;

    // Where a spend shows the new balance (the top panel); none in tests.
    void SetCoinDisplay(std::function<void(int coin)> display) { coinDisplay = std::move(display); }

    int currentChapter = 1;
    int currentLevel = 0;
    int coin = 0;
    int shieldBooter = 0;
    int bonusCoinBooter = 0;
    SkinProfile skinProfile;
    std::vector<std::string> alreadyReward;
    int nowRewardUnlock = 0;
    int unlockRewardProcessValue = 0;

private:
    // What Save wrote last (or Load read), compared field by field each
    // frame; kept in place so the comparison never allocates.
    struct Snapshot {
        int currentChapter = 0;
        int currentLevel = 0;
        int coin = 0;
        int shieldBooter = 0;
        int bonusCoinBooter = 0;
        int nowRewardUnlock = 0;
        int unlockRewardProcessValue = 0;
        std::size_t rewardCount = 0;
        ImposterSkinType currentSkin = ImposterSkinType::Red;
        std::vector<std::pair<ItemState, int>> skins;
    };
    void TakeSnapshot();

    Snapshot saved;
    const LevelData* levelData;
    std::function<void(int)> coinDisplay;
};
