#pragma once

#include "gameplay/boss_data.hpp"
#include "gameplay/content_problem.hpp"
#include "gameplay/game_config.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/level_reward_data.hpp"
#include "gameplay/material_collection.hpp"
#include "gameplay/raw_skin_data.hpp"
#include "gameplay/sprite_collection.hpp"
#include "gameplay/trap_data.hpp"
#include "gameplay/tutorial_description_data.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

// Every authored table of the game, read from the JSON files of a data
// folder. A file that is missing or malformed leaves its table empty, a bad
// field leaves its default; each problem is reported and nothing throws.
class ContentTables final {
public:
    static constexpr std::string_view LEVEL_DATA_FILE = "level_data.json";
    static constexpr std::string_view BOSS_DATA_FILE = "boss_data.json";
    static constexpr std::string_view TRAP_DATA_FILE = "trap_data.json";
    static constexpr std::string_view RAW_SKIN_DATA_FILE = "raw_skin_data.json";
    static constexpr std::string_view LEVEL_REWARD_DATA_FILE = "level_reward_data.json";
    static constexpr std::string_view SPRITE_COLLECTION_FILE = "sprite_collection.json";
    static constexpr std::string_view MATERIAL_COLLECTION_FILE = "material_collection.json";
    static constexpr std::string_view TUTORIAL_DESCRIPTION_DATA_FILE = "tutorial_description_data.json";
    static constexpr std::string_view GAME_CONFIG_FILE = "game_config.json";

    // Reads every file under dataDir, writing one error line per problem;
    // true when no problem was found.
    bool Load(const std::filesystem::path& dataDir);
    // The same, collecting the problems instead of logging them.
    void Load(const std::filesystem::path& dataDir, std::vector<ContentProblem>& problems);

    LevelData levelData;
    BossData bossData;
    TrapData trapData;
    RawSkinData rawSkinData;
    LevelRewardData levelRewardData;
    SpriteCollection spriteCollection;
    MaterialCollection materialCollection;
    TutorialDescriptionData tutorialDescriptionData;
    GameConfig gameConfig;
};
