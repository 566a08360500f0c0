/*
 * Looks up levels by chapter and index in either the normal or the easy tables. SetLevel points
 * currentLevels at one of the object's own two maps, and the queries read through that pointer, so
 * switching sets changes their answers from then on. The boss queries go through LastLevel and the
 * trap weights through GetLevel, and both turn a null row into a neutral value.
 */
#include "gameplay/level_data.hpp"

#include "engine/log.hpp"

#include <string>

LevelData::LevelData(const LevelData& other)
    : rawData(other.rawData), easyLevelData(other.easyLevelData), levels(other.levels),
      easyLevels(other.easyLevels), currentLevels(other.IsEasyInUse() ? &easyLevels : &levels) {}

LevelData& LevelData::operator=(const LevelData& other) {
    if (this != &other) {
        rawData = other.rawData;
        easyLevelData = other.easyLevelData;
        levels = other.levels;
        easyLevels = other.easyLevels;
        // The source is asked which set it uses instead of having its pointer copied, which would
        // refer to the source's maps and dangle once it is gone.
        currentLevels = other.IsEasyInUse() ? &easyLevels : &levels;
    }
    return *this;
}

void LevelData::SetLevel(int levelId) {
    currentLevels = levelId == 1 ? &easyLevels : &levels;
}

const LevelUnitData* LevelData::GetLevel(int chapter, int id) const {
    const auto found = currentLevels->find(chapter);
    // The sign is tested before the cast, because -1 as a size_t would be a huge index.
    if (found == currentLevels->end() || id < 0 || static_cast<std::size_t>(id) >= found->second.size()) {
        engine::Log::Error("LevelData: no level " + std::to_string(chapter) + "-" + std::to_string(id) +
                           " in the level set in use");
        return nullptr;
    }
    return &found->second[static_cast<std::size_t>(id)];
}

bool LevelData::IsEndChapter(int chapter, int level) const {
    const auto found = currentLevels->find(chapter);
    const std::size_t count = found == currentLevels->end() ? 0 : found->second.size();
    // With 10 levels the indices run from 0 to 9, so level 9 gives false and level 10 gives true.
    return level >= static_cast<int>(count);
}

const LevelUnitData* LevelData::LastLevel(int chapter) const {
    const auto found = currentLevels->find(chapter);
    if (found == currentLevels->end() || found->second.empty()) {
        engine::Log::Error("LevelData: no chapter " + std::to_string(chapter) + " in the level set in use");
        return nullptr;
    }
    return &found->second.back();
}

BossType LevelData::GetBossType(int chapter) const {
    const LevelUnitData* last = LastLevel(chapter);
    return last == nullptr ? BossType::None : last->Boss;
}

int LevelData::GetBossHp(int chapter) const {
    const LevelUnitData* last = LastLevel(chapter);
    return last == nullptr ? 0 : last->BossHp;
}

std::array<int, 5> LevelData::GetTrapRate(int chapter, int level) const {
    const LevelUnitData* row = GetLevel(chapter, level);
    if (row == nullptr) {
        return {0, 0, 0, 0, 0};
    }
    return {row->Gorlo_rate, row->Gorlina_rate, row->Krompa_rate, row->SkreeBird_rate, row->Zindle_rate};
}
