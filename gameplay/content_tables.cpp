/*
 * Fills the game's tables from nine JSON files and gathers what is wrong with them instead of
 * stopping at the first error. ContentTables::Load resets the tables, then sends each file through
 * ReadTable, which parses it and passes the root to the read function of that table. Those
 * functions pull fields through a JsonReader that shares one problem list across files, so a bad
 * field does not end the reading. Lists go through ReadRows, which keeps row positions intact
 * because row index carries meaning in several tables. Rules that span rows or files are left to
 * DataCheck, which works on the filled tables.
 */
#include "gameplay/content_tables.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

using nlohmann::json;

namespace {

// Enumerations are written by the name of their value.
constexpr auto ByName = [](const std::string& name, auto& value) { return TryParse(name, value); };

// Every row of a list must be an object; a row that is not keeps its slot
// with default values so the rows after it keep their index.
template <class Row, class ReadRow>
void ReadRows(engine::JsonReader& reader, const json& list, const std::string& where, std::vector<Row>& rows,
              ReadRow readRow) {
    // Clearing first means the result holds only this list's rows; after the loop rows.size()
    // equals list.size(), whatever the rows contained.
    rows.clear();
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string location = engine::JsonReader::Index(where, i);
        // A fresh Row for each element, so a field missing from one row falls back to its default
        // and does not inherit the value of the row before.
        Row row{};
        if (list[i].is_object()) {
            readRow(list[i], location, row);
        } else {
            reader.Expected(location, "an object", list[i]);
        }
        // Pushed on both paths. With three elements where the second is a number, the result is
        // row 0, a default row 1 and row 2; skipping the bad one would shift row 2 to index 1, and
        // index-based rules such as "row i belongs to chapter i + 1" would then blame the wrong
        // row.
        rows.push_back(row);
    }
}

// Reads one level for both the chapter maps and the authoring rows, so the two share one row
// format. A new member of LevelUnitData needs its name in the accepted list and a read call below:
// without the call the member silently keeps its default in each row.
void ReadLevelRow(engine::JsonReader& reader, const json& object, const std::string& where,
                  LevelUnitData& row) {
    reader.OnlyFields(object, where,
                      {"Chapter", "LevelType", "Bg", "Boss", "BossHp", "level", "PointRequire",
                       "PointInterval", "PointDuration", "TrapInterval", "MaxTrap", "LimitTime", "Gorlo_rate",
                       "Gorlina_rate", "Krompa_rate", "SkreeBird_rate", "Zindle_rate"});
    reader.Int(object, where, "Chapter", row.Chapter);
    // ByName lets the reader turn the written name into the enumeration through TryParse, so the
    // file holds names such as Boss_Level and not numbers.
    reader.Enum(object, where, "LevelType", row.LevelType, ByName);
    reader.Int(object, where, "Bg", row.Bg);
    reader.Enum(object, where, "Boss", row.Boss, ByName);
    reader.Int(object, where, "BossHp", row.BossHp);
    reader.Int(object, where, "level", row.level);
    reader.Int(object, where, "PointRequire", row.PointRequire);
    reader.Float(object, where, "PointInterval", row.PointInterval);
    reader.Float(object, where, "PointDuration", row.PointDuration);
    reader.Float(object, where, "TrapInterval", row.TrapInterval);
    reader.Int(object, where, "MaxTrap", row.MaxTrap);
    reader.Int(object, where, "LimitTime", row.LimitTime);
    reader.Int(object, where, "Gorlo_rate", row.Gorlo_rate);
    reader.Int(object, where, "Gorlina_rate", row.Gorlina_rate);
    reader.Int(object, where, "Krompa_rate", row.Krompa_rate);
    reader.Int(object, where, "SkreeBird_rate", row.SkreeBird_rate);
    reader.Int(object, where, "Zindle_rate", row.Zindle_rate);
}

// Turns an object key into a chapter number, or nothing when the text is not a plain decimal int.
// "12" gives 12; "12x" stops before the end and "99999999999" leaves the range of int, so both are
// refused. "0" passes here, and the chapter range is tested later by Checker::CheckLevelSet.
std::optional<int> ParseChapterKey(const std::string& key) {
    int chapter = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, chapter);
    // The sign needs its own test because from_chars accepts a leading minus and would return -1
    // for "-1" without an error. The empty test comes first so that front() is never called on an
    // empty key.
    if (key.empty() || error != std::errc() || stop != end || key.front() == '-' || key.front() == '+') {
        return std::nullopt;
    }
    // "01" would silently share chapter 1 with "1".
    if (key.size() > 1 && key.front() == '0') {
        return std::nullopt;
    }
    return chapter;
}

void ReadChapterMap(engine::JsonReader& reader, const json& root, std::string_view field,
                    LevelData::ChapterLevels& out) {
    // Cleared before the lookup, so a field that is absent or not an object leaves an empty map,
    // which the data check reports as a set without chapters.
    out.clear();
    const json* chapters = reader.Object(root, "", field);
    if (chapters == nullptr) {
        return;
    }
    // The JSON object hands out its keys in text order, "10" before "2". That does not matter
    // here, since out is keyed by the parsed number.
    for (const auto& [key, list] : chapters->items()) {
        const std::string where = engine::JsonReader::Join(engine::JsonReader::Join("", field), key);
        const std::optional<int> chapter = ParseChapterKey(key);
        if (!chapter.has_value()) {
            reader.Fault(
                where, "expected a chapter key written as a whole number >= 1 without sign or leading zero");
            // A refused key drops its whole list, because without a number there is no place to
            // store it; the other chapters are still read.
            continue;
        }
        if (!list.is_array()) {
            reader.Expected(where, "a list of levels", list);
            continue;
        }
        // The entry is created only once the value is known to be a list. A chapter with a wrong
        // value therefore stays absent and shows up as a gap in the data check, while an empty
        // list creates an entry with no levels, which is a different problem there.
        std::vector<LevelUnitData>& levels = out[*chapter];
        ReadRows(reader, list, where, levels,
                 [&reader](const json& object, const std::string& location, LevelUnitData& row) {
                     ReadLevelRow(reader, object, location, row);
                 });
    }
}

// The authoring rows are optional in the file: the game reads the chapter
// maps, the rows only travel along when an author keeps them.
void ReadOptionalRawRows(engine::JsonReader& reader, const json& root, std::string_view holder,
                         std::string_view listName, std::vector<LevelUnitData>& out) {
    // Looked up directly on the root and not through the reader's Object, because a missing holder
    // is normal here and must not count as a problem. Once the holder exists, its shape is checked
    // like that of the other tables. The early returns leave out untouched and rely on Load having
    // reset it.
    const auto found = root.find(holder);
    if (found == root.end()) {
        return;
    }
    if (!found->is_object()) {
        reader.Expected(engine::JsonReader::Join("", holder), "an object", *found);
        return;
    }
    const std::string where = engine::JsonReader::Join("", holder);
    // The accepted name is the caller's: levelRaws belongs under rawData and easyLevelRaws under
    // easyLevelData, so the lists cannot be swapped between the two holders.
    reader.OnlyFields(*found, where, {listName});
    const json* list = reader.Array(*found, where, listName);
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, engine::JsonReader::Join(where, listName), out,
             [&reader](const json& object, const std::string& location, LevelUnitData& row) {
                 ReadLevelRow(reader, object, location, row);
             });
}

// Both difficulty sets pass through the same functions. Nothing compares them at this point, nor
// the authoring rows with the chapter maps.
void ReadLevelData(engine::JsonReader& reader, const json& root, LevelData& data) {
    reader.OnlyFields(root, "", {"levels", "easyLevels", "rawData", "easyLevelData"});
    ReadChapterMap(reader, root, "levels", data.levels);
    ReadChapterMap(reader, root, "easyLevels", data.easyLevels);
    ReadOptionalRawRows(reader, root, "rawData", "levelRaws", data.rawData.levelRaws);
    ReadOptionalRawRows(reader, root, "easyLevelData", "easyLevelRaws", data.easyLevelData.easyLevelRaws);
}

void ReadBossData(engine::JsonReader& reader, const json& root, BossData& data) {
    reader.OnlyFields(root, "", {"bossData"});
    const json* holder = reader.Object(root, "", "bossData");
    if (holder == nullptr) {
        return;
    }
    // The pointer is spelled out here and again in Checker::CheckBosses. Keep the two the same, so
    // that load faults and check faults about one row name the same place. The key rawBosss has
    // three s and must match the file exactly.
    reader.OnlyFields(*holder, "/bossData", {"rawBosss"});
    const json* list = reader.Array(*holder, "/bossData", "rawBosss");
    if (list == nullptr) {
        return;
    }
    // Row order is significant: row 0 is the boss of chapter 1, row 1 that of chapter 2. The row
    // itself carries no chapter number to recover the link from.
    ReadRows(reader, *list, "/bossData/rawBosss", data.bossData.rawBosss,
             [&reader](const json& object, const std::string& where, RawBoss& row) {
                 reader.OnlyFields(object, where, {"Boss", "HP"});
                 reader.Enum(object, where, "Boss", row.Boss, ByName);
                 reader.Int(object, where, "HP", row.HP);
             });
}

void ReadTrapData(engine::JsonReader& reader, const json& root, TrapData& data) {
    reader.OnlyFields(root, "", {"rawData"});
    const json* holder = reader.Object(root, "", "rawData");
    if (holder == nullptr) {
        return;
    }
    reader.OnlyFields(*holder, "/rawData", {"trapRaws"});
    const json* list = reader.Array(*holder, "/rawData", "trapRaws");
    if (list == nullptr) {
        return;
    }
    // The rows are stored in file order and not sorted by type. Checker::CheckTraps later demands
    // that row i holds the trap kind numbered i + 1.
    ReadRows(reader, *list, "/rawData/trapRaws", data.rawData.trapRaws,
             [&reader](const json& object, const std::string& where, TrapRaw& row) {
                 reader.OnlyFields(object, where, {"type", "Rate", "Max", "LevelUnlock", "Duration"});
                 reader.Enum(object, where, "type", row.type, ByName);
                 reader.Int(object, where, "Rate", row.Rate);
                 reader.Int(object, where, "Max", row.Max);
                 reader.Int(object, where, "LevelUnlock", row.LevelUnlock);
                 reader.Float(object, where, "Duration", row.Duration);
             });
}

// Here the list sits directly under the root, without a holder object, so its pointer is
// "/rawSkins". The position of a row must equal the numeric value of its SkinType, which is
// checked after loading.
void ReadSkinData(engine::JsonReader& reader, const json& root, RawSkinData& data) {
    reader.OnlyFields(root, "", {"rawSkins"});
    const json* list = reader.Array(root, "", "rawSkins");
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, "/rawSkins", data.rawSkins,
             [&reader](const json& object, const std::string& where, RawSkin& row) {
                 reader.OnlyFields(object, where, {"SkinType", "BuyMethod", "Cost"});
                 reader.Enum(object, where, "SkinType", row.SkinType, ByName);
                 reader.Enum(object, where, "BuyMethod", row.BuyMethod, ByName);
                 reader.Int(object, where, "Cost", row.Cost);
             });
}

void ReadRewardData(engine::JsonReader& reader, const json& root, LevelRewardData& data) {
    reader.OnlyFields(root, "", {"progressRewards"});
    const json* list = reader.Array(root, "", "progressRewards");
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, "/progressRewards", data.progressRewards,
             [&reader](const json& object, const std::string& where, RawStageProgressReward& row) {
                 reader.OnlyFields(object, where, {"Id", "SkinName", "StageQty", "RequireAds"});
                 reader.Int(object, where, "Id", row.Id);
                 // Kept as text, unlike the SkinType of the skin table. A misspelled skin
                 // therefore loads without a fault and is caught by Checker::CheckRewards, which
                 // tries to parse it as an ImposterSkinType.
                 reader.String(object, where, "SkinName", row.SkinName);
                 reader.Int(object, where, "StageQty", row.StageQty);
                 reader.Bool(object, where, "RequireAds", row.RequireAds);
             });
}

// Mixes lists with single names: a list is used by position, a single name stands for one picture.
// How long each list has to be depends on other tables, so only CheckSprites can tell.
void ReadSpriteCollection(engine::JsonReader& reader, const json& root, SpriteCollection& data) {
    reader.OnlyFields(root, "",
                      {"chapterStepSprite", "chapterRoadSprite", "levelBg", "heartSprite", "skinItemBg",
                       "usedSkinItemBg", "imposterSkins", "greenButtonBg", "yellowButtonBg", "greyButtonBg",
                       "iconLevelReward"});
    reader.StringList(root, "", "chapterStepSprite", data.chapterStepSprite);
    reader.StringList(root, "", "chapterRoadSprite", data.chapterRoadSprite);
    reader.StringList(root, "", "levelBg", data.levelBg);
    reader.StringList(root, "", "heartSprite", data.heartSprite);
    reader.String(root, "", "skinItemBg", data.skinItemBg);
    reader.String(root, "", "usedSkinItemBg", data.usedSkinItemBg);
    reader.StringList(root, "", "imposterSkins", data.imposterSkins);
    reader.String(root, "", "greenButtonBg", data.greenButtonBg);
    reader.String(root, "", "yellowButtonBg", data.yellowButtonBg);
    reader.String(root, "", "greyButtonBg", data.greyButtonBg);
    reader.StringList(root, "", "iconLevelReward", data.iconLevelReward);
}

void ReadMaterialCollection(engine::JsonReader& reader, const json& root, MaterialCollection& data) {
    reader.OnlyFields(root, "", {"upperSkinMaterials", "lowerSkinMaterials"});
    reader.StringList(root, "", "upperSkinMaterials", data.upperSkinMaterials);
    reader.StringList(root, "", "lowerSkinMaterials", data.lowerSkinMaterials);
}

// The texts are addressed by tutorial step, so the order within each list matters. The minimum
// lengths are constants in the data check.
void ReadTutorialTexts(engine::JsonReader& reader, const json& root, TutorialDescriptionData& data) {
    reader.OnlyFields(root, "", {"tutDes", "chapterTutDes", "boosterTutDes"});
    reader.StringList(root, "", "tutDes", data.tutDes);
    reader.StringList(root, "", "chapterTutDes", data.chapterTutDes);
    reader.StringList(root, "", "boosterTutDes", data.boosterTutDes);
}

// A flat object with no rows. Checker::Run has no step for this table, so the problems reported
// about it come from this read.
void ReadGameConfig(engine::JsonReader& reader, const json& root, GameConfig& data) {
    reader.OnlyFields(root, "",
                      {"gameMode", "levelData", "isShowBannerInGpl", "levelShowInterAds",
                       "movementRemoteType", "interAdsIntervalTime", "shouldShowAppOpenAds",
                       "rewardReplaceInterCount", "levelShowSpinRewardAd", "isShowAdsFirstOpen"});
    reader.Int(root, "", "gameMode", data.gameMode);
    reader.Int(root, "", "levelData", data.levelData);
    reader.Bool(root, "", "isShowBannerInGpl", data.isShowBannerInGpl);
    reader.Int(root, "", "levelShowInterAds", data.levelShowInterAds);
    reader.Int(root, "", "movementRemoteType", data.movementRemoteType);
    reader.Int(root, "", "interAdsIntervalTime", data.interAdsIntervalTime);
    reader.Bool(root, "", "shouldShowAppOpenAds", data.shouldShowAppOpenAds);
    reader.Int(root, "", "rewardReplaceInterCount", data.rewardReplaceInterCount);
    reader.Int(root, "", "levelShowSpinRewardAd", data.levelShowSpinRewardAd);
    reader.Bool(root, "", "isShowAdsFirstOpen", data.isShowAdsFirstOpen);
}

// Runs one file from disk to table. The file name goes into the reader as the name its faults
// carry, and Checker later compares that name with the ContentTables constants to find files that
// failed as a whole; passing another spelling would break that match.
template <class Data, class ReadData>
void ReadTable(const std::filesystem::path& dataDir, std::string_view fileName,
               std::vector<ContentProblem>& problems, Data& data, ReadData readData) {
    engine::JsonReader reader{std::string(fileName), problems};
    const std::optional<json> root = reader.ReadFile(dataDir / fileName);
    // Without a parsed root the read function is not called, and the table stays as Load reset it.
    if (root.has_value()) {
        readData(reader, *root, data);
    }
}

} // namespace

// Loads everything before it logs anything, so the lines appear together and in reading order.
// False does not mean that the tables are unusable: a single bad field is enough, and the rest is
// still filled.
bool ContentTables::Load(const std::filesystem::path& dataDir) {
    std::vector<ContentProblem> problems;
    Load(dataDir, problems);
    for (const ContentProblem& problem : problems) {
        engine::Log::Error("Content tables: " + problem.Text());
    }
    return problems.empty();
}

// Appends to problems without clearing it, so a caller can gather several sources in one list. A
// caller that wants only this load's result must pass an empty list.
void ContentTables::Load(const std::filesystem::path& dataDir, std::vector<ContentProblem>& problems) {
    // A reload starts from empty tables; the reward table keeps the profile
    // and tracker it was bound to.
    levelData = LevelData{};
    bossData = BossData{};
    trapData = TrapData{};
    rawSkinData = RawSkinData{};
    levelRewardData.progressRewards.clear();
    spriteCollection = SpriteCollection{};
    materialCollection = MaterialCollection{};
    tutorialDescriptionData = TutorialDescriptionData{};
    gameConfig = GameConfig{};
    // No read looks at another table, so the order of these calls affects only the order in which
    // problems are listed. The resets above must come first, because several read functions return
    // early and leave their table as they found it.
    ReadTable(dataDir, LEVEL_DATA_FILE, problems, levelData, ReadLevelData);
    ReadTable(dataDir, BOSS_DATA_FILE, problems, bossData, ReadBossData);
    ReadTable(dataDir, TRAP_DATA_FILE, problems, trapData, ReadTrapData);
    ReadTable(dataDir, RAW_SKIN_DATA_FILE, problems, rawSkinData, ReadSkinData);
    ReadTable(dataDir, LEVEL_REWARD_DATA_FILE, problems, levelRewardData, ReadRewardData);
    ReadTable(dataDir, SPRITE_COLLECTION_FILE, problems, spriteCollection, ReadSpriteCollection);
    ReadTable(dataDir, MATERIAL_COLLECTION_FILE, problems, materialCollection, ReadMaterialCollection);
    ReadTable(dataDir, TUTORIAL_DESCRIPTION_DATA_FILE, problems, tutorialDescriptionData, ReadTutorialTexts);
    ReadTable(dataDir, GAME_CONFIG_FILE, problems, gameConfig, ReadGameConfig);
}
