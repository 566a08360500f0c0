/*
 * Checks the lookups of LevelData and TrapData on small hand-made tables. The normal set has
 * chapters 1 and 2, the easy set chapter 1 alone, and SetLevel decides which of them the lookups
 * read. SetUp refills the tables for each test, and a memory sink collects the log so that failed
 * lookups can be counted by their error lines.
 */
#include "gameplay/level_data.hpp"
#include "gameplay/trap_data.hpp"

#include "engine/log.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

LevelUnitData Level(LevelType type, BossType boss = BossType::None, int bossHp = 0) {
    LevelUnitData row;
    row.LevelType = type;
    row.Boss = boss;
    row.BossHp = bossHp;
    row.PointRequire = 5;
    return row;
}

// Builds count - 1 normal levels and a boss level at the end, so Chapter(10, ...) has its boss at
// index 9. The count must be at least 1, since a negative size would turn into a huge one in the
// cast.
std::vector<LevelUnitData> Chapter(int count, BossType boss, int bossHp) {
    std::vector<LevelUnitData> rows(static_cast<std::size_t>(count - 1), Level(LevelType::Normal_Level));
    rows.push_back(Level(LevelType::Boss_Level, boss, bossHp));
    return rows;
}

class LevelDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::AddSink(log);
        // The boss and its hp differ in each chapter and set, so an answer shows which row it was
        // read from.
        data.levels[1] = Chapter(10, BossType::Boss_Gorlo, 12);
        data.levels[2] = Chapter(8, BossType::Boss_SkreeBird, 20);
        data.easyLevels[1] = Chapter(10, BossType::Boss_Gorlina, 7);
    }
    // Logging is global, so the sink is taken out before the next test adds its own.
    void TearDown() override { engine::Log::RemoveSink(log); }

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    LevelData data;
};

TEST_F(LevelDataTest, TrapRatesComeInKindOrder) {
    LevelUnitData& row = data.levels[1][3];
    row.Gorlo_rate = 10;
    row.Gorlina_rate = 0;
    row.Krompa_rate = 5;
    row.SkreeBird_rate = 0;
    row.Zindle_rate = 1;
    EXPECT_EQ(data.GetTrapRate(1, 3), (std::array<int, 5>{10, 0, 5, 0, 1}));
}

TEST_F(LevelDataTest, ChapterEndsAtItsLevelCount) {
    struct Case {
        int chapter;
        int level;
        bool end;
    };
    // Levels count from 0: with 10 levels, index 9 is still inside the chapter and 10 is its end.
    // A chapter that is not in the table counts as ended from level 0.
    for (const Case& c : {Case{1, 0, false}, Case{1, 9, false}, Case{1, 10, true}, Case{1, 11, true},
                          Case{2, 7, false}, Case{2, 8, true}, Case{3, 0, true}}) {
        EXPECT_EQ(data.IsEndChapter(c.chapter, c.level), c.end) << c.chapter << "-" << c.level;
    }
}

TEST_F(LevelDataTest, BossOfAChapterIsItsLastLevelsWhicheverLevelIsPlayed) {
    const LevelUnitData* early = data.GetLevel(1, 2);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->LevelType, LevelType::Normal_Level);
    EXPECT_EQ(data.GetBossType(1), BossType::Boss_Gorlo);
    EXPECT_EQ(data.GetBossHp(1), 12);
    EXPECT_EQ(data.GetBossType(2), BossType::Boss_SkreeBird);
    EXPECT_EQ(data.GetBossHp(2), 20);
}

TEST_F(LevelDataTest, SetLevelOneSelectsTheEasySetAnyOtherTheNormal) {
    EXPECT_FALSE(data.IsEasyInUse());
    struct Case {
        int levelId;
        bool easy;
    };
    // Going from 1 to 0 and back shows that the choice can be undone; 2 and -1 show that other ids
    // mean the normal set, not an error.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        data.SetLevel(c.levelId);
        EXPECT_EQ(data.IsEasyInUse(), c.easy) << c.levelId;
        EXPECT_EQ(data.GetBossType(1), c.easy ? BossType::Boss_Gorlina : BossType::Boss_Gorlo) << c.levelId;
    }
    data.SetLevel(1);
    EXPECT_TRUE(data.IsEndChapter(2, 0)) << "the easy set has no chapter 2";
}

TEST_F(LevelDataTest, CopyUsesItsOwnSetInTheSameVariant) {
    data.SetLevel(1);
    LevelData copy = data;
    // Changes the original's easy boss row after the copy was made; the copy must still answer 7,
    // so its set in use may not point into the original.
    data.easyLevels[1].back().BossHp = 99;
    EXPECT_TRUE(copy.IsEasyInUse());
    EXPECT_EQ(copy.GetBossHp(1), 7);
    LevelData assigned;
    assigned = copy;
    // Switching the source back to normal must not reach the object assigned from it.
    copy.SetLevel(0);
    EXPECT_TRUE(assigned.IsEasyInUse());
    EXPECT_EQ(assigned.GetBossHp(1), 7);
}

TEST_F(LevelDataTest, LookupsPastTheLastChapterAnswerEmptyWithAnErrorLine) {
    EXPECT_EQ(data.GetLevel(3, 0), nullptr);
    EXPECT_EQ(data.GetLevel(1, 10), nullptr);
    EXPECT_EQ(data.GetLevel(1, -1), nullptr);
    EXPECT_EQ(data.GetBossType(3), BossType::None);
    EXPECT_EQ(data.GetBossHp(3), 0);
    EXPECT_EQ(data.GetTrapRate(3, 0), (std::array<int, 5>{0, 0, 0, 0, 0}));
    // GetLevel(3, 0) and GetTrapRate(3, 0) each log the level line, while the two boss lookups log
    // the chapter line, hence two of each.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no level 3-0"), 2);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no chapter 3"), 2);
}

TEST(TrapData, GetTrapFindsTheFirstRowOfTheKindOrNone) {
    TrapData traps;
    traps.rawData.trapRaws = {{TrapType::Gorlo, 10, 3, 1, 10.0f},
                              {TrapType::Krompa, 7, 2, 9, 9.0f},
                              {TrapType::Krompa, 1, 1, 1, 1.0f}};
    const TrapRaw* krompa = traps.GetTrap(TrapType::Krompa);
    ASSERT_NE(krompa, nullptr);
    // Max 2 and Duration 9 belong to the first Krompa row; the later one has 1 for both.
    EXPECT_EQ(krompa->Max, 2);
    EXPECT_FLOAT_EQ(krompa->Duration, 9.0f);
    EXPECT_EQ(traps.GetTrap(TrapType::Zindle), nullptr);
    EXPECT_EQ(traps.GetTrap(TrapType::None), nullptr);
}

} // namespace
