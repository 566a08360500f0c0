/*
 * Checks the content tables from two sides: the data the game ships with, and small files written
 * into temporary folders. The ShippedTables tests read one shared ContentTables and hold its
 * levels, skins and lookups to rules of order, balance and completeness. The ContentTablesLoad
 * tests load tables of their own and look at what remains when files are missing, malformed or
 * partly wrong. Load reports its findings as ContentProblem entries beside the tables it fills, so
 * a test can compare the reported problems with the values that were kept.
 */
#include "gameplay/content_tables.hpp"

#include "engine/log.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

namespace {

const std::filesystem::path SHIPPED_DATA = STARHOP_SOURCE_DATA_DIR;

class ShippedTables : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The tests share the result, so they must only read
    // it; a change made in one would be seen by those that run later.
    static void SetUpTestSuite() {
        tables = std::make_unique<ContentTables>();
        tables->Load(SHIPPED_DATA, problems);
    }
    // Frees the tables when the suite ends instead of leaving them to the destruction of static
    // objects at exit.
    static void TearDownTestSuite() { tables.reset(); }

    // Lines the weights up with the trap rows, one below the TrapType value: Zindle is value 5 and
    // sits at index 4. That offset is why a message below prints k + 1 as the kind.
    static std::array<int, 5> Rates(const LevelUnitData& row) {
        return {row.Gorlo_rate, row.Gorlina_rate, row.Krompa_rate, row.SkreeBird_rate, row.Zindle_rate};
    }

    static inline std::unique_ptr<ContentTables> tables;
    static inline std::vector<ContentProblem> problems;
};

TEST_F(ShippedTables, LoadWithoutProblems) {
    // Adds one failure for each problem, so a single run shows the whole list instead of stopping
    // at the first.
    for (const ContentProblem& problem : problems) {
        ADD_FAILURE() << problem.Text();
    }
}

TEST_F(ShippedTables, BothSetsHaveAtLeastSixChaptersOfEightToTwelveLevels) {
    for (const LevelData::ChapterLevels* set : {&tables->levelData.levels, &tables->levelData.easyLevels}) {
        ASSERT_GE(set->size(), 6u);
        int expected = 1;
        // The keys must come out as 1, 2, 3 and so on. With chapters 1, 3 and 4, the walk would
        // compare 3 with 2 and then 4 with 3, so both fail.
        for (const auto& [chapter, levels] : *set) {
            EXPECT_EQ(chapter, expected++);
            EXPECT_GE(levels.size(), 8u) << "chapter " << chapter;
            EXPECT_LE(levels.size(), 12u) << "chapter " << chapter;
            EXPECT_EQ(levels.back().LevelType, LevelType::Boss_Level) << "chapter " << chapter;
            // Writing i + 1 < size() leaves out the boss row and avoids size() - 1, which would
            // wrap round to a huge number on an empty list.
            for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
                EXPECT_EQ(levels[i].LevelType, LevelType::Normal_Level) << chapter << "-" << i;
            }
        }
    }
}

TEST_F(ShippedTables, EveryBossKindAppears) {
    std::set<BossType> bosses;
    for (const auto& [chapter, levels] : tables->levelData.levels) {
        // The set drops repeats, so a boss kind may close several chapters; what counts is that
        // all three turn up in the normal set.
        bosses.insert(levels.back().Boss);
    }
    EXPECT_EQ(bosses,
              (std::set<BossType>{BossType::Boss_Gorlo, BossType::Boss_Gorlina, BossType::Boss_SkreeBird}));
}

TEST_F(ShippedTables, FirstLevelIsTheOneDiamondTutorial) {
    const LevelUnitData& tutorial = tables->levelData.levels.at(1).front();
    EXPECT_EQ(tutorial.PointRequire, 1);
    EXPECT_EQ(tutorial.LevelType, LevelType::Normal_Level);
    EXPECT_EQ(tables->levelData.easyLevels.at(1).front().PointRequire, 1);
}

TEST_F(ShippedTables, TrapKindsJoinOneAtATimeAndStay) {
    // Walk the normal set in play order: once a kind has a weight it keeps
    // one, and no two kinds arrive on the same level.
    std::array<bool, 5> seen{};
    int arrivals = 0;
    for (const auto& [chapter, levels] : tables->levelData.levels) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::array<int, 5> rates = Rates(levels[i]);
            int newKinds = 0;
            // Take weights of {1, 0, 0, 0, 0} followed by {1, 2, 0, 0, 0}: one kind arrives, which
            // is allowed. A jump to {1, 2, 3, 0, 0} would bring two at once and fail, and so would
            // {0, 2, 0, 0, 0}, because the first kind lost its weight.
            for (std::size_t k = 0; k < 5; ++k) {
                if (seen[k]) {
                    EXPECT_GT(rates[k], 0) << "kind " << k + 1 << " dropped at " << chapter << "-" << i;
                } else if (rates[k] > 0) {
                    seen[k] = true;
                    ++newKinds;
                }
            }
            EXPECT_LE(newKinds, 1) << chapter << "-" << i;
            arrivals += newKinds;
        }
    }
    // A kind is counted once, when its seen flag is set, so a total of 5 means that none of the
    // five is missing.
    EXPECT_EQ(arrivals, 5) << "every trap kind is used";
}

TEST_F(ShippedTables, DifficultyClimbsSmoothlyInsideEachChapter) {
    for (const LevelData::ChapterLevels* set : {&tables->levelData.levels, &tables->levelData.easyLevels}) {
        for (const auto& [chapter, levels] : *set) {
            // From the first real level (past the tutorial) to the boss.
            const std::size_t first = chapter == 1 ? 1 : 0;
            // Compares neighbours and stays clear of the boss row. In a first chapter of 10
            // levels, first is 1 and i runs from 2 to 8: level 2 is held against level 1, level 8
            // against level 7, and the boss at index 9 is not looked at.
            for (std::size_t i = first + 1; i + 1 < levels.size(); ++i) {
                const LevelUnitData& before = levels[i - 1];
                const LevelUnitData& row = levels[i];
                EXPECT_GE(row.PointRequire, before.PointRequire) << chapter << "-" << i;
                // Together with the check above, this allows a step of 0, 1 or 2: after a level
                // that needs 5 diamonds, the next may need 5, 6 or 7.
                EXPECT_LE(row.PointRequire - before.PointRequire, 2) << chapter << "-" << i;
                EXPECT_LE(row.PointInterval, before.PointInterval) << chapter << "-" << i;
                EXPECT_LE(row.TrapInterval, before.TrapInterval) << chapter << "-" << i;
                EXPECT_GE(row.MaxTrap, before.MaxTrap) << chapter << "-" << i;
                EXPECT_GE(row.LimitTime, before.LimitTime) << chapter << "-" << i;
            }
        }
    }
}

TEST_F(ShippedTables, EasySetIsGentlerThanTheNormalOne) {
    const LevelData& data = tables->levelData;
    for (const auto& [chapter, levels] : data.levels) {
        // A chapter absent from the easy set makes at() throw, which fails the test. The size
        // check that follows must stay an ASSERT, since the loop uses one index for both lists.
        const std::vector<LevelUnitData>& easy = data.easyLevels.at(chapter);
        ASSERT_EQ(easy.size(), levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Equal values pass here and in the checks below, so an easy row may match its normal
            // row but may not be harder in these fields.
            EXPECT_LE(easy[i].PointRequire, levels[i].PointRequire) << chapter << "-" << i;
            EXPECT_LE(easy[i].MaxTrap, levels[i].MaxTrap) << chapter << "-" << i;
            EXPECT_GE(easy[i].TrapInterval, levels[i].TrapInterval) << chapter << "-" << i;
            EXPECT_LE(easy[i].BossHp, levels[i].BossHp) << chapter << "-" << i;
            EXPECT_GE(easy[i].PointDuration, levels[i].PointDuration) << chapter << "-" << i;
        }
    }
}

TEST_F(ShippedTables, BossLevelsLeaveTimeForEveryShot) {
    for (const LevelData::ChapterLevels* set : {&tables->levelData.levels, &tables->levelData.easyLevels}) {
        for (const auto& [chapter, levels] : *set) {
            const LevelUnitData& boss = levels.back();
            // One diamond per PointInterval at best; leave at least half again as much.
            EXPECT_GE(boss.LimitTime, 1.5 * boss.BossHp * boss.PointInterval) << "chapter " << chapter;
        }
    }
}

TEST_F(ShippedTables, SkinTableMixesFreeCoinAndAdvertisementSkins) {
    const std::vector<RawSkin>& skins = tables->rawSkinData.rawSkins;
    ASSERT_EQ(skins.size(), static_cast<std::size_t>(IMPOSTER_SKIN_TYPE_COUNT));
    std::set<BuyMethodType> methods;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        // A skin's row number must equal its enumeration value, so inserting or moving a row
        // without changing the enumeration fails here.
        EXPECT_EQ(static_cast<std::size_t>(skins[i].SkinType), i);
        methods.insert(skins[i].BuyMethod);
    }
    EXPECT_EQ(methods.size(), 3u);
    // The first skin must cost nothing, so there is one that a player can have without coins or
    // advertisements.
    EXPECT_EQ(skins[0].BuyMethod, BuyMethodType::Free);
}

TEST_F(ShippedTables, TablesAnswerTheLookupsTheGameMakes) {
    // Compares addresses, so GetTrap has to return a pointer into the table itself, not to a copy.
    // Krompa is the third row, index 2.
    EXPECT_EQ(tables->trapData.GetTrap(TrapType::Krompa), &tables->trapData.rawData.trapRaws[2]);
    // The boss's hit points are held in two tables, and for chapter 1 both must give the same
    // number.
    EXPECT_EQ(tables->bossData.GetHpBoss(1), tables->levelData.GetBossHp(1));
    EXPECT_EQ(tables->spriteCollection.GetHeartSprite(1), "heart_full");
    EXPECT_FALSE(tables->spriteCollection.GetStepSprite(StepState::Complete).empty());
    EXPECT_FALSE(tables->materialCollection.GetLowerSkinMaterial(ImposterSkinType::YellowBlackSuit).empty());
    EXPECT_FALSE(tables->tutorialDescriptionData.GetTutDescription(7).empty());
    EXPECT_FALSE(tables->tutorialDescriptionData.GetChapterTutDes(1).empty());
    EXPECT_FALSE(tables->tutorialDescriptionData.GetBoosterTutDes(2).empty());
    EXPECT_EQ(tables->gameConfig.levelData, 0)
        << "the normal set unless the remote configuration says otherwise";
}

TEST(ContentTablesLoad, MissingFolderReportsEveryFileAndLeavesEmptyTables) {
    auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    // The sink is attached just around Load, so the count below covers the messages of this one
    // call.
    engine::Log::AddSink(log);
    testsupport::TempDir dir;
    ContentTables tables;
    // The subfolder is not created, so none of the table files can be found.
    const bool clean = tables.Load(dir / "nothing-here");
    engine::Log::RemoveSink(log);
    EXPECT_FALSE(clean);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "missing file"), 9);
    EXPECT_TRUE(log->Contains("level_data.json: missing file"));
    EXPECT_TRUE(tables.levelData.levels.empty());
    // On empty tables the lookup answers null instead of throwing, so callers have to test the
    // pointer.
    EXPECT_EQ(tables.levelData.GetLevel(1, 0), nullptr);
    // Compared with a freshly made GameConfig, so the test keeps holding if the default is
    // changed.
    EXPECT_EQ(tables.gameConfig.interAdsIntervalTime, GameConfig{}.interAdsIntervalTime);
}

TEST(ContentTablesLoad, GarbageFilesNeverThrow) {
    testsupport::TempDir dir;
    // The texts range from nothing at all, through a wrong kind at the top level or deeper down,
    // to numbers too large for a 32-bit integer and bytes that cannot occur in UTF-8. Each must
    // end as reported problems, not as an exception.
    const char* garbage[] = {"",
                             "[]",
                             "null",
                             "{\"levels\": 5}",
                             "{\"levels\": {\"1\": [7, {\"Bg\": []}]}}",
                             "{\"rawSkins\": [{\"SkinType\": 3, \"Cost\": 1e40}]}",
                             "\xff\xfe{",
                             "{\"progressRewards\": [{\"Id\": 99999999999}]}"};
    for (const char* text : garbage) {
        for (std::string_view file :
             {ContentTables::LEVEL_DATA_FILE, ContentTables::RAW_SKIN_DATA_FILE,
              ContentTables::LEVEL_REWARD_DATA_FILE, ContentTables::GAME_CONFIG_FILE}) {
            testsupport::WriteFileText(dir / std::string(file), text);
        }
        ContentTables tables;
        std::vector<ContentProblem> problems;
        EXPECT_NO_THROW(tables.Load(dir.path(), problems)) << text;
        EXPECT_FALSE(problems.empty()) << text;
    }
}

TEST(ContentTablesLoad, BadFieldKeepsItsDefaultAndTheRowKeepsItsPlace) {
    testsupport::TempDir dir;
    // Row 1 is the bare number 4 and row 2 has two faults: "Coins" is not a value name and Price
    // is not a known field. The other two rows are there to show that a fault stays local.
    testsupport::WriteFileText(dir / "raw_skin_data.json",
                               R"({"rawSkins": [{"SkinType": "Red", "BuyMethod": "Free", "Cost": 0}, 4,
            {"SkinType": "RedAstronaut", "BuyMethod": "Coins", "Cost": 150, "Price": 1}]})");
    ContentTables tables;
    std::vector<ContentProblem> problems;
    tables.Load(dir.path(), problems);
    // The unusable row still takes up its place. If it were dropped, RedAstronaut would slide from
    // index 2 to 1 and no longer match its skin type.
    ASSERT_EQ(tables.rawSkinData.rawSkins.size(), 3u);
    EXPECT_EQ(tables.rawSkinData.rawSkins[2].SkinType, ImposterSkinType::RedAstronaut);
    // Free is the default that remains after "Coins" was refused; the Cost of 150 from the same
    // row is still read.
    EXPECT_EQ(tables.rawSkinData.rawSkins[2].BuyMethod, BuyMethodType::Free);
    EXPECT_EQ(tables.rawSkinData.rawSkins[2].Cost, 150);
    std::vector<std::string> texts;
    for (const ContentProblem& problem : problems) {
        // The folder holds just this one table, so the missing ones are reported as well and have
        // to be filtered out.
        if (problem.file == "raw_skin_data.json") {
            texts.push_back(problem.Text());
        }
    }
    // The vectors are compared in order: within row 2 the unknown field is reported before the bad
    // value, although it is written after it.
    EXPECT_EQ(texts, (std::vector<std::string>{"raw_skin_data.json: /rawSkins/1: expected an object, got 4",
                                               "raw_skin_data.json: /rawSkins/2/Price: unknown field",
                                               "raw_skin_data.json: /rawSkins/2/BuyMethod: expected a value "
                                               "name of the enumeration, got \"Coins\""}));
}

} // namespace

namespace {

TEST(ContentTablesLoad, AuthoringRowsTravelAlongWhenTheFileKeepsThem) {
    testsupport::TempDir dir;
    const std::string row =
        R"({"Chapter": 1, "LevelType": "Boss_Level", "Bg": 0, "Boss": "Boss_Gorlina", "BossHp": 6,
        "level": 1, "PointRequire": 6, "PointInterval": 2.5, "PointDuration": 8, "TrapInterval": 7, "MaxTrap": 1,
        "LimitTime": 60, "Gorlo_rate": 1, "Gorlina_rate": 2, "Krompa_rate": 3, "SkreeBird_rate": 4, "Zindle_rate": 5})";
    // The same row is written to the playable levels and to the authoring rows, so both places can
    // be checked against known values.
    testsupport::WriteFileText(dir / "level_data.json", "{\"levels\": {\"1\": [" + row +
                                                            "]}, \"easyLevels\": {}, " +
                                                            "\"rawData\": {\"levelRaws\": [" + row + "]}, " +
                                                            "\"easyLevelData\": {\"easyLevelRaws\": []}}");
    ContentTables tables;
    std::vector<ContentProblem> problems;
    tables.Load(dir.path(), problems);
    for (const ContentProblem& problem : problems) {
        // Problems about the absent tables are expected here; one about level_data.json would mean
        // that the authoring keys were not accepted.
        EXPECT_NE(problem.file, "level_data.json") << problem.Text();
    }
    ASSERT_EQ(tables.levelData.rawData.levelRaws.size(), 1u);
    EXPECT_EQ(tables.levelData.rawData.levelRaws[0].Boss, BossType::Boss_Gorlina);
    EXPECT_TRUE(tables.levelData.easyLevelData.easyLevelRaws.empty());
    EXPECT_FLOAT_EQ(tables.levelData.levels.at(1)[0].PointInterval, 2.5f);
    // The five weights all differ, so two swapped fields would show. The level index counts from
    // zero, although the row itself says "level": 1.
    EXPECT_EQ(tables.levelData.GetTrapRate(1, 0), (std::array<int, 5>{1, 2, 3, 4, 5}));
}

} // namespace
