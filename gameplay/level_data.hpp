#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/level_unit_data.hpp"

#include <array>
#include <map>
#include <vector>

struct LevelRawData {
    std::vector<LevelRaw> levelRaws;
};

struct EasyLevelRawData {
    std::vector<EasyLevelRaw> easyLevelRaws;
};

// The level tables of every chapter, in a normal and an easy variant. Each
// chapter's list is in play order: index i is the profile's level index i and
// the last entry is the chapter's boss level. Chapter keys start at 1.
class LevelData final {
public:
    using ChapterLevels = std::map<int, std::vector<LevelUnitData>>;

    LevelData() = default;
    // Copies keep pointing at their own variant, never at the source's maps.
    LevelData(const LevelData& other);
    LevelData& operator=(const LevelData& other);

    // 1 selects the easy set, any other value the normal set.
    void SetLevel(int levelId);
    // nullptr (with an error line) when the chapter or index is not in the set.
    const LevelUnitData* GetLevel(int chapter, int id) const;
    // True when `level` is at or past the chapter's level count; a chapter
    // that is not in the set has no levels, so any level is past its end.
    bool IsEndChapter(int chapter, int level) const;
    // The chapter's last level decides its boss, whichever level is played.
    BossType GetBossType(int chapter) const;
    int GetBossHp(int chapter) const;
    // Weights of Gorlo, Gorlina, Krompa, SkreeBird, Zindle: entry k is the
    // weight of TrapType k + 1.
    std::array<int, 5> GetTrapRate(int chapter, int level) const;

    bool IsEasyInUse() const { return currentLevels == &easyLevels; }
    const ChapterLevels& CurrentLevels() const { return *currentLevels; }

    LevelRawData rawData;
    EasyLevelRawData easyLevelData;
    ChapterLevels levels;
    ChapterLevels easyLevels;

private:
    const LevelUnitData* LastLevel(int chapter) const;

    const ChapterLevels* currentLevels = &levels;
};
