/*
 * Checks loaded content tables against the rules the game relies on and turns the result into a
 * text report. DataCheck::Run loads a folder, lets Validate add rule problems to the load
 * problems, and Report prints them and gives the exit value. The work is done by Checker, which
 * first notes the files that failed as a whole, then checks the remaining tables one by one.
 * Several rules compare two tables and are applied only when both files loaded, so one broken file
 * does not bring a trail of follow-up problems. The tables are only read; findings are appended to
 * the caller's list.
 */
#include "gameplay/data_check.hpp"

#include "engine/json_reader.hpp"
#include "gameplay/content_tables.hpp"

#include <array>
#include <set>
#include <string>

namespace {

// Step states, heart pictures and tutorial steps the screens index directly.
constexpr std::size_t HEART_PICTURES = 2;
constexpr std::size_t MOVE_TUTORIAL_STEPS = 8;
constexpr std::size_t CHAPTER_TUTORIAL_STEPS = 2;
constexpr std::size_t BOOSTER_TUTORIAL_STEPS = 3;
// Sizes the rate array in CheckLevel and the row count in CheckTraps. The kinds are numbered 1 to
// 5 in TrapType, hence the casts of index + 1. A sixth kind also needs its rate added to the array
// in CheckLevel, where a missing initializer would count as rate 0, and the wording in CheckTraps
// changed.
constexpr std::size_t TRAP_KINDS = 5;

// Holds references to the tables and to the output list, so both must outlive it. It is built for
// one Run: a second Run on the same object would append the same problems again.
class Checker final {
public:
    Checker(const ContentTables& contentTables, const std::vector<ContentProblem>& loadProblems,
            std::vector<ContentProblem>& problemList)
        : tables(contentTables), problems(problemList) {
        // An empty location means the problem concerns the file as a whole, and its table is then
        // skipped. A fault at a place such as "/levels/1/0/Bg" does not exclude the file, so its
        // other rows are still checked. This walk ends before Run appends anything, which matters
        // because loadProblems and problemList may be the same vector.
        for (const ContentProblem& problem : loadProblems) {
            if (problem.location.empty()) {
                failedFiles.insert(problem.file);
            }
        }
    }

    // The conditions keep an unread file from being judged by its empty table: without them a
    // missing level file would also be reported as having no chapters. The sections do not depend
    // on each other's results, so their order only shapes the report.
    void Run() {
        if (Loaded(ContentTables::LEVEL_DATA_FILE)) {
            CheckLevelSet("levels", tables.levelData.levels);
            CheckLevelSet("easyLevels", tables.levelData.easyLevels);
            CheckSetsAlike();
        }
        if (Loaded(ContentTables::BOSS_DATA_FILE)) {
            CheckBosses();
        }
        if (Loaded(ContentTables::TRAP_DATA_FILE)) {
            CheckTraps();
        }
        if (Loaded(ContentTables::RAW_SKIN_DATA_FILE)) {
            CheckSkins();
        }
        if (Loaded(ContentTables::LEVEL_REWARD_DATA_FILE)) {
            CheckRewards();
        }
        if (Loaded(ContentTables::SPRITE_COLLECTION_FILE)) {
            CheckSprites();
        }
        if (Loaded(ContentTables::MATERIAL_COLLECTION_FILE)) {
            CheckMaterials();
        }
        if (Loaded(ContentTables::TUTORIAL_DESCRIPTION_DATA_FILE)) {
            CheckTutorialTexts();
        }
    }

private:
    // True unless a whole-file problem was recorded. A table with faulty fields still counts as
    // loaded, and so does each table when the caller passes no load problems.
    bool Loaded(std::string_view file) const { return failedFiles.count(std::string(file)) == 0; }

    void Problem(std::string_view file, const std::string& location, const std::string& message) {
        problems.push_back({std::string(file), location, message});
    }

    // Builds the pointer of a chapter: "easyLevels" and 3 give "/easyLevels/3".
    static std::string ChapterWhere(std::string_view set, int chapter) {
        return engine::JsonReader::Join(engine::JsonReader::Join("", set), std::to_string(chapter));
    }

    // Finds gaps by keeping the next chapter number it expects, which works because the map yields
    // its keys in ascending order. Each chapter that exists is then checked on its own, even after
    // a gap.
    void CheckLevelSet(std::string_view set, const LevelData::ChapterLevels& chapters) {
        const std::string_view file = ContentTables::LEVEL_DATA_FILE;
        if (chapters.empty()) {
            Problem(file, engine::JsonReader::Join("", set), "has no chapters");
            return;
        }
        // The map walks the profile's chapter number straight through 1, 2, 3, …
        int expected = 1;
        for (const auto& [chapter, levels] : chapters) {
            if (chapter < 1) {
                Problem(file, ChapterWhere(set, chapter), "chapter keys start at 1");
                // expected stays as it is, so a key 0 does not hide a missing chapter 1.
                continue;
            }
            // With the keys 1 and 4, expected is 2 when 4 is reached; the loop reports 2 and 3,
            // and expected then becomes 5. Each missing chapter gets its own problem at the place
            // where it should be. Chapters missing after the highest key cannot be noticed here.
            for (; expected < chapter; ++expected) {
                Problem(file, ChapterWhere(set, expected),
                        "chapter is missing: chapter keys must run from 1 without gaps");
            }
            expected = chapter + 1;
            CheckChapter(set, chapter, levels);
        }
    }

    void CheckChapter(std::string_view set, int chapter, const std::vector<LevelUnitData>& levels) {
        const std::string_view file = ContentTables::LEVEL_DATA_FILE;
        const std::string where = ChapterWhere(set, chapter);
        if (levels.empty()) {
            Problem(file, where, "chapter has no levels");
            // Leaving here protects the code below: levels.size() - 1 would wrap around on an
            // empty list, and back() and front() need an element.
            return;
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            CheckLevel(engine::JsonReader::Index(where, i), levels[i]);
        }
        const std::string last = engine::JsonReader::Index(where, levels.size() - 1);
        // The last level gets these boss rules on top of the general ones from CheckLevel. The
        // three are tested separately, so one row can yield three problems. Earlier levels may
        // also be a Boss_Level; nothing here forbids it.
        const LevelUnitData& boss = levels.back();
        if (boss.LevelType != LevelType::Boss_Level) {
            Problem(file, last + "/LevelType", "the last level of a chapter must be a Boss_Level");
        }
        if (boss.Boss == BossType::None) {
            Problem(file, last + "/Boss", "the last level of a chapter must name its boss kind");
        }
        if (boss.BossHp <= 0) {
            Problem(file, last + "/BossHp", "the boss of the chapter's last level needs positive hit points");
        }
        // If chapter 1 has a single level, front() and back() are the same row, which would have
        // to be a Normal_Level and a Boss_Level at once. Chapter 1 therefore needs at least two
        // levels to pass.
        if (chapter == 1) {
            // The tutorial places exactly one diamond on the first level.
            const LevelUnitData& tutorial = levels.front();
            const std::string first = engine::JsonReader::Index(where, 0);
            if (tutorial.LevelType != LevelType::Normal_Level) {
                Problem(file, first + "/LevelType",
                        "the tutorial level (chapter 1, level index 0) must be a Normal_Level");
            }
            // Narrows the general rule of at least 1 to exactly 1. A value of 3 is reported only
            // here, while 0 is reported twice, once by CheckLevel and once here.
            if (tutorial.PointRequire != 1) {
                Problem(file, first + "/PointRequire",
                        "the tutorial level (chapter 1, level index 0) offers one diamond and must require 1 "
                        "point");
            }
        }
    }

    void Positive(const std::string& where, std::string_view field, double value) {
        // Written as a negated comparison so that a NaN is reported too: every ordered comparison
        // with NaN is false, so value <= 0.0 would let it through. The double parameter takes both
        // the float fields and the int LimitTime without loss.
        if (!(value > 0.0)) {
            Problem(ContentTables::LEVEL_DATA_FILE, engine::JsonReader::Join(where, field),
                    "must be positive");
        }
    }

    // Applies the rules that hold for a level at any position. The tests do not stop at the first
    // problem, so an author sees everything wrong with a row in one pass.
    void CheckLevel(const std::string& where, const LevelUnitData& row) {
        const std::string_view file = ContentTables::LEVEL_DATA_FILE;
        if (row.LevelType == LevelType::None) {
            Problem(file, where + "/LevelType", "must be Normal_Level or Boss_Level");
        }
        if (row.PointRequire < 1) {
            Problem(file, where + "/PointRequire", "must be at least 1");
        }
        Positive(where, "PointInterval", row.PointInterval);
        Positive(where, "PointDuration", row.PointDuration);
        Positive(where, "TrapInterval", row.TrapInterval);
        Positive(where, "LimitTime", row.LimitTime);
        // Zero is allowed and means a level without traps; the draw check further down is then
        // skipped.
        if (row.MaxTrap < 0) {
            Problem(file, where + "/MaxTrap", "must not be negative");
        }
        // The order must follow the TrapType numbering, because the index is turned back into a
        // kind below and is matched with the rows of the trap table in CheckTrapDraw.
        const std::array<int, TRAP_KINDS> rates{row.Gorlo_rate, row.Gorlina_rate, row.Krompa_rate,
                                                row.SkreeBird_rate, row.Zindle_rate};
        for (std::size_t k = 0; k < TRAP_KINDS; ++k) {
            if (rates[k] < 0) {
                // Rebuilds the field name from the kind: k = 0 is kind 1, which gives
                // "Gorlo_rate". This works only while the field names are the TrapType names
                // followed by _rate.
                Problem(file, where + "/" + std::string(ToString(static_cast<TrapType>(k + 1))) + "_rate",
                        "must not be negative");
            }
        }
        // Bg is an index counted from 0, so with 3 backgrounds the values 0 to 2 pass and 3 is
        // reported. If the sprite file failed, the list is empty and each level would be blamed
        // for it, hence the condition.
        if (Loaded(ContentTables::SPRITE_COLLECTION_FILE)) {
            const std::size_t backgrounds = tables.spriteCollection.levelBg.size();
            if (row.Bg < 0 || static_cast<std::size_t>(row.Bg) >= backgrounds) {
                Problem(file, where + "/Bg",
                        "no such background: sprite_collection.json levelBg has " +
                            std::to_string(backgrounds) + " entries");
            }
        }
        if (Loaded(ContentTables::TRAP_DATA_FILE) && row.MaxTrap > 0) {
            CheckTrapDraw(where, row, rates);
        }
    }

    // The spawner draws kinds until one is below its table maximum; with no
    // such kind left while the level is below MaxTrap, the draw never ends.
    void CheckTrapDraw(const std::string& where, const LevelUnitData& row,
                       const std::array<int, TRAP_KINDS>& rates) {
        const std::string_view file = ContentTables::LEVEL_DATA_FILE;
        const std::vector<TrapRaw>& trapRows = tables.trapData.rawData.trapRaws;
        // Wider than int because up to five int maxima are added, and their sum can pass the int
        // limit.
        long long drawableMax = 0;
        // Bounded by both counts: a trap table with too few rows is reported by CheckTraps, but
        // this loop still has to stay inside it.
        for (std::size_t k = 0; k < TRAP_KINDS && k < trapRows.size(); ++k) {
            // The spawner gives row k the level's k-th rate.
            const TrapRaw* trap = tables.trapData.GetTrap(trapRows[k].type);
            // The rate is taken by row position but Max by the row's type, so the same lookup
            // result is used as GetTrap gives elsewhere. It may be null, so it is tested before
            // use. Example: with rates 50, 0, 30, 0, 0 and maxima 2, 4, 3, 1, 1 only rows 0 and 2
            // count, which gives 2 + 3 = 5. A MaxTrap of 5 passes and 6 is reported.
            if (rates[k] > 0 && trapRows[k].type != TrapType::None && trap != nullptr && trap->Max > 0) {
                drawableMax += trap->Max;
            }
        }
        // Only positive maxima were added, so zero means that no kind qualified. The problem is
        // placed on the whole level, because either a rate here or a Max in the trap table could
        // be the value to change.
        if (drawableMax == 0) {
            Problem(file, where,
                    "MaxTrap is " + std::to_string(row.MaxTrap) +
                        " but no trap kind can be drawn: give a kind with a positive Max in trap_data.json a "
                        "positive rate");
        } else if (row.MaxTrap > drawableMax) {
            Problem(file, where + "/MaxTrap",
                    "is " + std::to_string(row.MaxTrap) + " but the trap kinds this level draws allow only " +
                        std::to_string(drawableMax) + " at once (the sum of their Max)");
        }
    }

    // The chapter map is authored once for both sets, so they must agree on
    // the number of chapters and of levels in each.
    void CheckSetsAlike() {
        const LevelData::ChapterLevels& normal = tables.levelData.levels;
        const LevelData::ChapterLevels& easy = tables.levelData.easyLevels;
        // An empty set was already reported by CheckLevelSet; comparing it would add one more
        // problem for each chapter of the other set.
        if (normal.empty() || easy.empty()) {
            return;
        }
        // This pass handles chapters present in both sets and those absent from the easy one. A
        // missing chapter is placed in the set that lacks it. One that also leaves a gap in the
        // numbering appears twice, once as a gap and once as a difference between the sets.
        for (const auto& [chapter, levels] : normal) {
            const auto other = easy.find(chapter);
            if (other == easy.end()) {
                Problem(ContentTables::LEVEL_DATA_FILE, ChapterWhere("easyLevels", chapter),
                        "chapter is in levels but not in easyLevels");
            } else if (other->second.size() != levels.size()) {
                Problem(ContentTables::LEVEL_DATA_FILE, ChapterWhere("easyLevels", chapter),
                        "has " + std::to_string(other->second.size()) + " levels but levels has " +
                            std::to_string(levels.size()) + " (both sets share one chapter map)");
            }
        }
        // Only presence is tested here, since the level counts of shared chapters were compared in
        // the first pass.
        for (const auto& [chapter, levels] : easy) {
            if (normal.count(chapter) == 0) {
                Problem(ContentTables::LEVEL_DATA_FILE, ChapterWhere("levels", chapter),
                        "chapter is in easyLevels but not in levels");
            }
        }
    }

    void CheckBosses() {
        const std::string_view file = ContentTables::BOSS_DATA_FILE;
        const std::vector<RawBoss>& rows = tables.bossData.bossData.rawBosss;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string where = engine::JsonReader::Index("/bossData/rawBosss", i);
            if (rows[i].Boss == BossType::None) {
                Problem(file, where + "/Boss", "must name a boss kind");
            }
            if (rows[i].HP <= 0) {
                Problem(file, where + "/HP", "must be positive");
            }
        }
        if (Loaded(ContentTables::LEVEL_DATA_FILE)) {
            const std::size_t chapters = tables.levelData.levels.size();
            // Too few rows is a problem, but extra rows are accepted. Only the normal set is
            // counted, because a difference between the sets is reported by CheckSetsAlike.
            if (rows.size() < chapters) {
                Problem(file, "/bossData/rawBosss",
                        "has " + std::to_string(rows.size()) + " rows but there are " +
                            std::to_string(chapters) + " chapters (row i belongs to chapter i + 1)");
            }
            CheckBossesAgainstLevels(rows);
        }
    }

    // Both tables hold each chapter's boss: the level table's last level of
    // the normal set (what the level plays) and boss row chapter − 1 (what a
    // bird boss spawned on its own gets). They must tell the same boss. The
    // easy set keeps its own, gentler hit points.
    void CheckBossesAgainstLevels(const std::vector<RawBoss>& rows) {
        const std::string_view file = ContentTables::BOSS_DATA_FILE;
        for (const auto& [chapter, levels] : tables.levelData.levels) {
            // Skips the chapters that cannot be compared: a key below 1, a chapter without levels
            // and a chapter beyond the last boss row. Each of these is reported by another check.
            // The test must precede back() and the row access, which would otherwise read outside
            // their lists.
            if (chapter < 1 || levels.empty() || static_cast<std::size_t>(chapter) > rows.size()) {
                continue;
            }
            const LevelUnitData& last = levels.back();
            // Chapter 3 uses rows[2]. The lower bound tested above keeps the subtraction from
            // wrapping around.
            const RawBoss& boss = rows[static_cast<std::size_t>(chapter) - 1];
            const std::string where =
                engine::JsonReader::Index("/bossData/rawBosss", static_cast<std::size_t>(chapter) - 1);
            // The pointer of the level on the other side of the comparison, shown inside the
            // message: chapter 3 with 5 levels gives "/levels/3/4". The problem itself is filed
            // under the boss table, so both places appear in one line.
            const std::string level =
                "/levels/" + std::to_string(chapter) + "/" + std::to_string(levels.size() - 1);
            if (boss.Boss != last.Boss) {
                Problem(file, where + "/Boss",
                        "is " + std::string(ToString(boss.Boss)) + " but " +
                            std::string(ContentTables::LEVEL_DATA_FILE) + " " + level + "/Boss is " +
                            std::string(ToString(last.Boss)));
            }
            if (boss.HP != last.BossHp) {
                Problem(file, where + "/HP",
                        "is " + std::to_string(boss.HP) + " but " +
                            std::string(ContentTables::LEVEL_DATA_FILE) + " " + level + "/BossHp is " +
                            std::to_string(last.BossHp) + " (chapter " + std::to_string(chapter) + ")");
            }
        }
    }

    void CheckTraps() {
        const std::string_view file = ContentTables::TRAP_DATA_FILE;
        const std::vector<TrapRaw>& rows = tables.trapData.rawData.trapRaws;
        // A wrong count does not end the check; the rows that exist are still examined one by one.
        if (rows.size() != TRAP_KINDS) {
            Problem(file, "/rawData/trapRaws",
                    "must have exactly 5 rows (Gorlo, Gorlina, Krompa, SkreeBird, Zindle), has " +
                        std::to_string(rows.size()));
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string where = engine::JsonReader::Index("/rawData/trapRaws", i);
            // Rows after the fifth have no expected kind, so only their Max and Duration are
            // examined.
            if (i < TRAP_KINDS) {
                const auto expected = static_cast<TrapType>(i + 1);
                if (rows[i].type != expected) {
                    Problem(file, where + "/type",
                            "is " + std::string(ToString(rows[i].type)) + " but row " + std::to_string(i) +
                                " must be " + std::string(ToString(expected)) +
                                " (the spawner pairs row i with the level's i-th rate)");
                }
            }
            // A Max of 0 is accepted: CheckTrapDraw then leaves that kind out of the total.
            if (rows[i].Max < 0) {
                Problem(file, where + "/Max", "must not be negative");
            }
            if (!(rows[i].Duration > 0.0f)) {
                Problem(file, where + "/Duration", "must be positive");
            }
        }
    }

    void CheckSkins() {
        const std::string_view file = ContentTables::RAW_SKIN_DATA_FILE;
        const std::vector<RawSkin>& rows = tables.rawSkinData.rawSkins;
        if (rows.size() != static_cast<std::size_t>(IMPOSTER_SKIN_TYPE_COUNT)) {
            Problem(file, "/rawSkins",
                    "must have one row per skin (" + std::to_string(IMPOSTER_SKIN_TYPE_COUNT) + "), has " +
                        std::to_string(rows.size()));
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string where = engine::JsonReader::Index("/rawSkins", i);
            // Row 0 must hold the skin with value 0, row 1 the one with value 1, and so on.
            // Swapping two rows gives two problems, while inserting a row in the middle moves each
            // row after it and reports those as well.
            if (static_cast<std::size_t>(rows[i].SkinType) != i) {
                const auto expected = static_cast<ImposterSkinType>(i);
                // With more rows than named skins the expected value has no name, and the message
                // falls back to "skin" and the number.
                const std::string_view expectedName = ToString(expected);
                Problem(file, where + "/SkinType",
                        "is " + std::string(ToString(rows[i].SkinType)) + " but row " + std::to_string(i) +
                            " must be " +
                            (expectedName.empty() ? std::string("skin ") + std::to_string(i)
                                                  : std::string(expectedName)) +
                            " (row index = skin type)");
            }
            // A free skin may carry any Cost, as nothing is paid for it. For the other methods a
            // zero or negative amount is reported.
            if (rows[i].BuyMethod != BuyMethodType::Free && rows[i].Cost <= 0) {
                Problem(file, where + "/Cost",
                        "must be positive for a skin bought with coins or advertisements");
            }
        }
        // A fresh install wears skin 0, so that skin has to be owned from the start.
        if (!rows.empty() && rows.front().BuyMethod != BuyMethodType::Free) {
            Problem(file, "/rawSkins/0/BuyMethod", "skin 0 is worn on a fresh install and must be Free");
        }
    }

    // An empty reward list passes, since there is no minimum count. The icon list in CheckSprites
    // then needs no entries either.
    void CheckRewards() {
        const std::string_view file = ContentTables::LEVEL_REWARD_DATA_FILE;
        const std::vector<RawStageProgressReward>& rows = tables.levelRewardData.progressRewards;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string where = engine::JsonReader::Index("/progressRewards", i);
            // The index counts from 0 and the ids from 1, so the row at index 4 must have Id 5. A
            // repeated or skipped id shows up as a mismatch without a separate search for
            // duplicates.
            if (rows[i].Id != static_cast<int>(i) + 1) {
                Problem(file, where + "/Id",
                        "is " + std::to_string(rows[i].Id) + " but must be " + std::to_string(i + 1) +
                            " (ids run 1, 2, 3, … in list order)");
            }
            if (!ParseEnum<ImposterSkinType>(rows[i].SkinName).has_value()) {
                Problem(file, where + "/SkinName",
                        "\"" + rows[i].SkinName +
                            "\" is not a skin name (written exactly as the ImposterSkinType value)");
            }
            if (rows[i].StageQty <= 0) {
                Problem(file, where + "/StageQty", "must be positive");
            }
        }
    }

    // Tests a list that is used by index: it needs at least needed entries, and none of them may
    // be empty. Longer lists are accepted, and needed = 0 accepts an empty one. The reason in why
    // is appended to the message, so "has 1 entries but needs at least 2" ends with what the
    // entries stand for. Whether a named picture or material exists is not tested.
    void NamedList(std::string_view file, std::string_view field, const std::vector<std::string>& list,
                   std::size_t needed, const std::string& why) {
        if (list.size() < needed) {
            Problem(file, engine::JsonReader::Join("", field),
                    "has " + std::to_string(list.size()) + " entries but needs at least " +
                        std::to_string(needed) + " " + why);
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].empty()) {
                Problem(file, engine::JsonReader::Index(engine::JsonReader::Join("", field), i),
                        "must not be empty");
            }
        }
    }

    void Named(std::string_view file, std::string_view field, const std::string& name) {
        if (name.empty()) {
            Problem(file, engine::JsonReader::Join("", field), "must not be empty");
        }
    }

    // Follows the rows actually loaded, so pictures and materials are measured against the skins
    // in the table. If that file failed, the number of skin types takes its place and the lists
    // can still be checked. A wrong number of rows is reported by CheckSkins.
    std::size_t SkinCount() const {
        return Loaded(ContentTables::RAW_SKIN_DATA_FILE) ? tables.rawSkinData.rawSkins.size()
                                                         : static_cast<std::size_t>(IMPOSTER_SKIN_TYPE_COUNT);
    }

    void CheckSprites() {
        const std::string_view file = ContentTables::SPRITE_COLLECTION_FILE;
        const SpriteCollection& sprites = tables.spriteCollection;
        const std::string perStep = "(one per step state)";
        NamedList(file, "chapterStepSprite", sprites.chapterStepSprite, STEP_STATE_COUNT, perStep);
        NamedList(file, "chapterRoadSprite", sprites.chapterRoadSprite, STEP_STATE_COUNT, perStep);
        NamedList(file, "levelBg", sprites.levelBg, 1, "(levels name their background by index)");
        NamedList(file, "heartSprite", sprites.heartSprite, HEART_PICTURES, "(0 a lost heart, 1 a full one)");
        NamedList(file, "imposterSkins", sprites.imposterSkins, SkinCount(), "(one per skin)");
        // When the reward file failed, the count is unknown and 0 is used, so no length is
        // demanded; empty entries in the icon list are still reported.
        const std::size_t rewards =
            Loaded(ContentTables::LEVEL_REWARD_DATA_FILE) ? tables.levelRewardData.progressRewards.size() : 0;
        NamedList(file, "iconLevelReward", sprites.iconLevelReward, rewards, "(one per progress reward)");
        Named(file, "skinItemBg", sprites.skinItemBg);
        Named(file, "usedSkinItemBg", sprites.usedSkinItemBg);
        Named(file, "greenButtonBg", sprites.greenButtonBg);
        Named(file, "yellowButtonBg", sprites.yellowButtonBg);
        Named(file, "greyButtonBg", sprites.greyButtonBg);
    }

    void CheckMaterials() {
        const std::string_view file = ContentTables::MATERIAL_COLLECTION_FILE;
        const MaterialCollection& materials = tables.materialCollection;
        // Both lists are held to the same count, because a skin takes its upper and its lower
        // material from the same index.
        NamedList(file, "upperSkinMaterials", materials.upperSkinMaterials, SkinCount(), "(one per skin)");
        NamedList(file, "lowerSkinMaterials", materials.lowerSkinMaterials, SkinCount(), "(one per skin)");
    }

    // The lengths come from the step constants at the top and not from another table. If a
    // tutorial gains a step, raise its constant too, or a list that is one text short would pass.
    void CheckTutorialTexts() {
        const std::string_view file = ContentTables::TUTORIAL_DESCRIPTION_DATA_FILE;
        const TutorialDescriptionData& texts = tables.tutorialDescriptionData;
        NamedList(file, "tutDes", texts.tutDes, MOVE_TUTORIAL_STEPS,
                  "(one per movement tutorial step 0 to 7)");
        NamedList(file, "chapterTutDes", texts.chapterTutDes, CHAPTER_TUTORIAL_STEPS,
                  "(the next-level and the key captions)");
        NamedList(file, "boosterTutDes", texts.boosterTutDes, BOOSTER_TUTORIAL_STEPS,
                  "(one per booster tutorial step 0 to 2)");
    }

    const ContentTables& tables;
    std::vector<ContentProblem>& problems;
    // Filled in the constructor and unchanged afterwards, so Loaded gives the same answer
    // throughout a run.
    std::set<std::string> failedFiles;
};

} // namespace

// Appends only rule problems and does not copy loadProblems, so a caller that passes two separate
// lists finds the load faults only in the first. Passing the same list for both is allowed and
// leaves load faults first, rule problems after them.
void DataCheck::Validate(const ContentTables& tables, const std::vector<ContentProblem>& loadProblems,
                         std::vector<ContentProblem>& problems) {
    Checker(tables, loadProblems, problems).Run();
}

int DataCheck::Run(const std::filesystem::path& dataDir, std::ostream& report) {
    ContentTables tables;
    std::vector<ContentProblem> problems;
    tables.Load(dataDir, problems);
    // One list serves as input and output. This works because Checker finishes reading the load
    // problems in its constructor, before the first append could move the vector's storage.
    Validate(tables, problems, problems);
    return Report(problems, dataDir, report);
}

// Prints one line per problem and then a summary. The result is 0 without problems and 1
// otherwise, however many there are, so it can serve as a process exit status.
int DataCheck::Report(const std::vector<ContentProblem>& problems, const std::filesystem::path& dataDir,
                      std::ostream& report) {
    for (const ContentProblem& problem : problems) {
        report << problem.Text() << '\n';
    }
    if (problems.empty()) {
        report << "Data check: no problems in " << dataDir.string() << '\n';
        return 0;
    }
    report << "Data check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
           << dataDir.string() << '\n';
    return 1;
}
