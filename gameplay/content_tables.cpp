#include "gameplay/content_tables.hpp"

#include "gameplay/json_table_reader.hpp"

#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

using nlohmann::json;

namespace {

// Every row of a list must be an object; a row that is not keeps its slot
// with default values so the rows after it keep their index.
template <class Row, class ReadRow>
void ReadRows(JsonTableReader& reader, const json& list, const std::string& where, std::vector<Row>& rows,
              ReadRow readRow) {
    rows.clear();
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string location = JsonTableReader::Index(where, i);
        Row row{};
        if (list[i].is_object()) {
            readRow(list[i], location, row);
        } else {
            reader.Problem(location, "must be a JSON object");
        }
        rows.push_back(row);
    }
}

void ReadLevelRow(JsonTableReader& reader, const json& object, const std::string& where, LevelUnitData& row) {
    reader.OnlyFields(object,
                      {"Chapter", "LevelType", "Bg", "Boss", "BossHp", "level", "PointRequire",
                       "PointInterval", "PointDuration", "TrapInterval", "MaxTrap", "LimitTime", "Gorlo_rate",
                       "Gorlina_rate", "Krompa_rate", "SkreeBird_rate", "Zindle_rate"},
                      where);
    reader.Int(object, "Chapter", where, row.Chapter);
    reader.Enum(object, "LevelType", where, row.LevelType);
    reader.Int(object, "Bg", where, row.Bg);
    reader.Enum(object, "Boss", where, row.Boss);
    reader.Int(object, "BossHp", where, row.BossHp);
    reader.Int(object, "level", where, row.level);
    reader.Int(object, "PointRequire", where, row.PointRequire);
    reader.Float(object, "PointInterval", where, row.PointInterval);
    reader.Float(object, "PointDuration", where, row.PointDuration);
    reader.Float(object, "TrapInterval", where, row.TrapInterval);
    reader.Int(object, "MaxTrap", where, row.MaxTrap);
    reader.Int(object, "LimitTime", where, row.LimitTime);
    reader.Int(object, "Gorlo_rate", where, row.Gorlo_rate);
    reader.Int(object, "Gorlina_rate", where, row.Gorlina_rate);
    reader.Int(object, "Krompa_rate", where, row.Krompa_rate);
    reader.Int(object, "SkreeBird_rate", where, row.SkreeBird_rate);
    reader.Int(object, "Zindle_rate", where, row.Zindle_rate);
}

std::optional<int> ParseChapterKey(const std::string& key) {
    int chapter = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, chapter);
    if (key.empty() || error != std::errc() || stop != end || key.front() == '-' || key.front() == '+') {
        return std::nullopt;
    }
    // "01" would silently share chapter 1 with "1".
    if (key.size() > 1 && key.front() == '0') {
        return std::nullopt;
    }
    return chapter;
}

void ReadChapterMap(JsonTableReader& reader, const json& root, std::string_view field,
                    LevelData::ChapterLevels& out) {
    out.clear();
    const json* chapters = reader.Object(root, field, "");
    if (chapters == nullptr) {
        return;
    }
    for (const auto& [key, list] : chapters->items()) {
        const std::string where = std::string(field) + "[\"" + key + "\"]";
        const std::optional<int> chapter = ParseChapterKey(key);
        if (!chapter.has_value()) {
            reader.Problem(where, "chapter key must be a whole number without sign or leading zero");
            continue;
        }
        if (!list.is_array()) {
            reader.Problem(where, "must be a JSON array of levels");
            continue;
        }
        std::vector<LevelUnitData>& levels = out[*chapter];
        ReadRows(reader, list, where, levels,
                 [&reader](const json& object, const std::string& location, LevelUnitData& row) {
                     ReadLevelRow(reader, object, location, row);
                 });
    }
}

// The authoring rows are optional in the file: the game reads the chapter
// maps, the rows only travel along when an author keeps them.
void ReadOptionalRawRows(JsonTableReader& reader, const json& root, std::string_view holder,
                         std::string_view listName, std::vector<LevelUnitData>& out) {
    const auto found = root.find(holder);
    if (found == root.end()) {
        return;
    }
    if (!found->is_object()) {
        reader.Problem(std::string(holder), "must be a JSON object");
        return;
    }
    const std::string where(holder);
    reader.OnlyFields(*found, {listName}, where);
    const json* list = reader.Array(*found, listName, where);
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, JsonTableReader::Join(where, listName), out,
             [&reader](const json& object, const std::string& location, LevelUnitData& row) {
                 ReadLevelRow(reader, object, location, row);
             });
}

void ReadLevelData(JsonTableReader& reader, const json& root, LevelData& data) {
    reader.OnlyFields(root, {"levels", "easyLevels", "rawData", "easyLevelData"}, "");
    ReadChapterMap(reader, root, "levels", data.levels);
    ReadChapterMap(reader, root, "easyLevels", data.easyLevels);
    ReadOptionalRawRows(reader, root, "rawData", "levelRaws", data.rawData.levelRaws);
    ReadOptionalRawRows(reader, root, "easyLevelData", "easyLevelRaws", data.easyLevelData.easyLevelRaws);
}

void ReadBossData(JsonTableReader& reader, const json& root, BossData& data) {
    reader.OnlyFields(root, {"bossData"}, "");
    const json* holder = reader.Object(root, "bossData", "");
    if (holder == nullptr) {
        return;
    }
    reader.OnlyFields(*holder, {"rawBosss"}, "bossData");
    const json* list = reader.Array(*holder, "rawBosss", "bossData");
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, "bossData.rawBosss", data.bossData.rawBosss,
             [&reader](const json& object, const std::string& where, RawBoss& row) {
                 reader.OnlyFields(object, {"Boss", "HP"}, where);
                 reader.Enum(object, "Boss", where, row.Boss);
                 reader.Int(object, "HP", where, row.HP);
             });
}

void ReadTrapData(JsonTableReader& reader, const json& root, TrapData& data) {
    reader.OnlyFields(root, {"rawData"}, "");
    const json* holder = reader.Object(root, "rawData", "");
    if (holder == nullptr) {
        return;
    }
    reader.OnlyFields(*holder, {"trapRaws"}, "rawData");
    const json* list = reader.Array(*holder, "trapRaws", "rawData");
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, "rawData.trapRaws", data.rawData.trapRaws,
             [&reader](const json& object, const std::string& where, TrapRaw& row) {
                 reader.OnlyFields(object, {"type", "Rate", "Max", "LevelUnlock", "Duration"}, where);
                 reader.Enum(object, "type", where, row.type);
                 reader.Int(object, "Rate", where, row.Rate);
                 reader.Int(object, "Max", where, row.Max);
                 reader.Int(object, "LevelUnlock", where, row.LevelUnlock);
                 reader.Float(object, "Duration", where, row.Duration);
             });
}

void ReadSkinData(JsonTableReader& reader, const json& root, RawSkinData& data) {
    reader.OnlyFields(root, {"rawSkins"}, "");
    const json* list = reader.Array(root, "rawSkins", "");
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, "rawSkins", data.rawSkins,
             [&reader](const json& object, const std::string& where, RawSkin& row) {
                 reader.OnlyFields(object, {"SkinType", "BuyMethod", "Cost"}, where);
                 reader.Enum(object, "SkinType", where, row.SkinType);
                 reader.Enum(object, "BuyMethod", where, row.BuyMethod);
                 reader.Int(object, "Cost", where, row.Cost);
             });
}

void ReadRewardData(JsonTableReader& reader, const json& root, LevelRewardData& data) {
    reader.OnlyFields(root, {"progressRewards"}, "");
    const json* list = reader.Array(root, "progressRewards", "");
    if (list == nullptr) {
        return;
    }
    ReadRows(reader, *list, "progressRewards", data.progressRewards,
             [&reader](const json& object, const std::string& where, RawStageProgressReward& row) {
                 reader.OnlyFields(object, {"Id", "SkinName", "StageQty", "RequireAds"}, where);
                 reader.Int(object, "Id", where, row.Id);
                 reader.String(object, "SkinName", where, row.SkinName);
                 reader.Int(object, "StageQty", where, row.StageQty);
                 reader.Bool(object, "RequireAds", where, row.RequireAds);
             });
}

void ReadSpriteCollection(JsonTableReader& reader, const json& root, SpriteCollection& data) {
    reader.OnlyFields(root,
                      {"chapterStepSprite", "chapterRoadSprite", "levelBg", "heartSprite", "skinItemBg",
                       "usedSkinItemBg", "imposterSkins", "greenButtonBg", "yellowButtonBg", "greyButtonBg",
                       "iconLevelReward"},
                      "");
    reader.StringList(root, "chapterStepSprite", "", data.chapterStepSprite);
    reader.StringList(root, "chapterRoadSprite", "", data.chapterRoadSprite);
    reader.StringList(root, "levelBg", "", data.levelBg);
    reader.StringList(root, "heartSprite", "", data.heartSprite);
    reader.String(root, "skinItemBg", "", data.skinItemBg);
    reader.String(root, "usedSkinItemBg", "", data.usedSkinItemBg);
    reader.StringList(root, "imposterSkins", "", data.imposterSkins);
    reader.String(root, "greenButtonBg", "", data.greenButtonBg);
    reader.String(root, "yellowButtonBg", "", data.yellowButtonBg);
    reader.String(root, "greyButtonBg", "", data.greyButtonBg);
    reader.StringList(root, "iconLevelReward", "", data.iconLevelReward);
}

void ReadMaterialCollection(JsonTableReader& reader, const json& root, MaterialCollection& data) {
    reader.OnlyFields(root, {"upperSkinMaterials", "lowerSkinMaterials"}, "");
    reader.StringList(root, "upperSkinMaterials", "", data.upperSkinMaterials);
    reader.StringList(root, "lowerSkinMaterials", "", data.lowerSkinMaterials);
}

void ReadTutorialTexts(JsonTableReader& reader, const json& root, TutorialDescriptionData& data) {
    reader.OnlyFields(root, {"tutDes", "chapterTutDes", "boosterTutDes"}, "");
    reader.StringList(root, "tutDes", "", data.tutDes);
    reader.StringList(root, "chapterTutDes", "", data.chapterTutDes);
    reader.StringList(root, "boosterTutDes", "", data.boosterTutDes);
}

void ReadGameConfig(JsonTableReader& reader, const json& root, GameConfig& data) {
    reader.OnlyFields(root,
                      {"gameMode", "levelData", "isShowBannerInGpl", "levelShowInterAds",
                       "movementRemoteType", "interAdsIntervalTime", "shouldShowAppOpenAds",
                       "rewardReplaceInterCount", "levelShowSpinRewardAd", "isShowAdsFirstOpen"},
                      "");
    reader.Int(root, "gameMode", "", data.gameMode);
    reader.Int(root, "levelData", "", data.levelData);
    reader.Bool(root, "isShowBannerInGpl", "", data.isShowBannerInGpl);
    reader.Int(root, "levelShowInterAds", "", data.levelShowInterAds);
    reader.Int(root, "movementRemoteType", "", data.movementRemoteType);
    reader.Int(root, "interAdsIntervalTime", "", data.interAdsIntervalTime);
    reader.Bool(root, "shouldShowAppOpenAds", "", data.shouldShowAppOpenAds);
    reader.Int(root, "rewardReplaceInterCount", "", data.rewardReplaceInterCount);
    reader.Int(root, "levelShowSpinRewardAd", "", data.levelShowSpinRewardAd);
    reader.Bool(root, "isShowAdsFirstOpen", "", data.isShowAdsFirstOpen);
}

template <class Data, class ReadData>
void ReadTable(const std::filesystem::path& dataDir, std::string_view fileName,
               std::vector<ContentProblem>& problems, Data& data, ReadData readData) {
    JsonTableReader reader{std::string(fileName), problems};
    const std::optional<json> root = reader.ReadFile(dataDir / fileName);
    if (root.has_value()) {
        readData(reader, *root, data);
    }
}

} // namespace

bool ContentTables::Load(const std::filesystem::path& dataDir) {
    std::vector<ContentProblem> problems;
    Load(dataDir, problems);
    for (const ContentProblem& problem : problems) {
        engine::Log::Error("Content tables: " + problem.Text());
    }
    return problems.empty();
}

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
