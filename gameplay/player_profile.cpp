/*
 * Holds the player's progress in plain members that game code changes directly, and carries them
 * between memory and the stored settings. Construction ends in Load, which reads each value with a
 * default for an absent one; Save writes the same keys back. Both finish with TakeSnapshot, and
 * ChangedSinceSaved compares the members with that snapshot, so a change is noticed without a flag
 * being set. The coin and level methods touch memory only, and their results reach the settings
 * when Save runs.
 */
#include "gameplay/player_profile.hpp"

#include "gameplay/add_coint_event.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/stored_value_reader.hpp"

#include "core/event_manager.hpp"
#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <nlohmann/json.hpp>

namespace {

// The reward list is kept as a compact JSON array of strings; anything else
// under the key reads as no rewards, with one error line.
std::vector<std::string> ParseRewardList(const std::string& text) {
    // The false argument turns parse exceptions off: broken text gives a discarded value, which is
    // not an array, so it takes the same path as valid JSON of the wrong shape.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    bool valid = parsed.is_array();
    if (valid) {
        // An empty array skips this loop and stays valid, which is why the default "[]" raises no
        // error.
        for (const nlohmann::json& entry : parsed) {
            valid = valid && entry.is_string();
        }
    }
    if (!valid) {
        engine::Log::Error("Stored value \"" + std::string(PlayerProfile::ALREADY_REWARD) +
                           "\" is not a JSON array of strings; using the default []: " + text);
        // This has to happen before the empty list is returned, because the next Save writes that
        // list over the damaged text.
        StoredValueReader::KeepDamagedFile("stored value \"" + std::string(PlayerProfile::ALREADY_REWARD) +
                                           "\" is not a JSON array of strings");
        return {};
    }
    std::vector<std::string> list;
    list.reserve(parsed.size());
    for (const nlohmann::json& entry : parsed) {
        list.push_back(entry.get<std::string>());
    }
    return list;
}

} // namespace

PlayerProfile::PlayerProfile(const LevelData& levels, const RawSkinData& rawSkinData)
    : skinProfile(rawSkinData), levelData(&levels) {
    // skinProfile already holds the address of its table here, which Load needs to build the skin
    // entries.
    Load();
}

// Levels count from 0 within a chapter while chapters count from 1, so an absent save starts at
// chapter 1, level 0.
void PlayerProfile::Load() {
    currentLevel = StoredValueReader::GetInt(LEVEL, 0);
    shieldBooter = StoredValueReader::GetInt(SHIELD_BOOTER, 0);
    bonusCoinBooter = StoredValueReader::GetInt(BONUS_COIND_BOOTER, 0);
    currentChapter = StoredValueReader::GetInt(CHAPTER, 1);
    coin = StoredValueReader::GetInt(COIN, 0);
    alreadyReward = ParseRewardList(StoredValueReader::GetString(ALREADY_REWARD, "[]"));
    nowRewardUnlock = StoredValueReader::GetInt(NOW_REWARD_UNLOCK, 0);
    unlockRewardProcessValue = StoredValueReader::GetInt(UNLOCK_REWARD_PROCESS_VALUE, 0);
    skinProfile.Load();
    // Comes last, once the skins are loaded too; taken earlier, it would make freshly loaded
    // values look like unsaved changes.
    TakeSnapshot();
}

void PlayerProfile::Save() {
    engine::StoredSettings::SetInt(LEVEL, currentLevel);
    engine::StoredSettings::SetInt(CHAPTER, currentChapter);
    engine::StoredSettings::SetInt(COIN, coin);
    engine::StoredSettings::SetInt(SHIELD_BOOTER, shieldBooter);
    engine::StoredSettings::SetInt(BONUS_COIND_BOOTER, bonusCoinBooter);
    // The default handler of dump throws on text that is not valid UTF-8, which would leave Save
    // half done; replace writes a substitute character instead. The indent of -1 keeps the array
    // on one line.
    engine::StoredSettings::SetString(
        ALREADY_REWARD,
        nlohmann::json(alreadyReward).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    engine::StoredSettings::SetInt(NOW_REWARD_UNLOCK, nowRewardUnlock);
    engine::StoredSettings::SetInt(UNLOCK_REWARD_PROCESS_VALUE, unlockRewardProcessValue);
    skinProfile.Save();
    TakeSnapshot();
}

void PlayerProfile::TakeSnapshot() {
    saved.currentChapter = currentChapter;
    saved.currentLevel = currentLevel;
    saved.coin = coin;
    saved.shieldBooter = shieldBooter;
    saved.bonusCoinBooter = bonusCoinBooter;
    saved.nowRewardUnlock = nowRewardUnlock;
    saved.unlockRewardProcessValue = unlockRewardProcessValue;
    // Rewards are only ever added, so their number tells a change.
    saved.rewardCount = alreadyReward.size();
    saved.currentSkin = skinProfile.currentSkin;
    // Sized first because the loop assigns by index; with an unchanged number of skins the storage
    // is reused.
    saved.skins.resize(skinProfile.skinInfos.size());
    for (std::size_t i = 0; i < skinProfile.skinInfos.size(); ++i) {
        saved.skins[i] = {skinProfile.skinInfos[i].state, skinProfile.skinInfos[i].progressValue};
    }
}

bool PlayerProfile::ChangedSinceSaved() const {
    if (saved.currentChapter != currentChapter || saved.currentLevel != currentLevel || saved.coin != coin ||
        saved.shieldBooter != shieldBooter || saved.bonusCoinBooter != bonusCoinBooter ||
        saved.nowRewardUnlock != nowRewardUnlock ||
        saved.unlockRewardProcessValue != unlockRewardProcessValue ||
        saved.rewardCount != alreadyReward.size() || saved.currentSkin != skinProfile.currentSkin ||
        saved.skins.size() != skinProfile.skinInfos.size()) {
        return true;
    }
    // Both lists have the same length here, since a difference in size has already returned true
    // above.
    for (std::size_t i = 0; i < saved.skins.size(); ++i) {
        const SkinInfo& info = skinProfile.skinInfos[i];
        if (saved.skins[i].first != info.state || saved.skins[i].second != info.progressValue) {
            return true;
        }
    }
    return false;
}

// The balance is raised before the event is built, so listeners get the new total: 30 coins plus
// 20 raises the event with 50 and 20. coinDisplay is not called here, only for a spend.
void PlayerProfile::AddCoin(int bonus) {
    coin += bonus;
    AddCointEvent record(coin, bonus);
    Zelmar::Core::EventManager::Instance().Raise(record);
}

bool PlayerProfile::ConsumeCoin(int amount) {
    // The whole balance may be spent: with 50 coins a spend of 50 leaves 0, while 51 is refused.
    if (coin - amount < 0) {
        return false;
    }
    coin -= amount;
    if (coinDisplay) {
        coinDisplay(coin);
    }
    return true;
}

// The level is raised before IsEndChapter is asked, so the question is about the next index, not
// the one just won. Winning level 4 of chapter 1 asks about chapter 1, level 5; if that is the
// end, the player moves to chapter 2, level 0.
void PlayerProfile::CompleteLevel() {
    currentLevel += 1;
    if (levelData->IsEndChapter(currentChapter, currentLevel)) {
        currentChapter += 1;
        currentLevel = 0;
    }
}
