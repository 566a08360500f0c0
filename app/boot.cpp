#include "app/boot.hpp"

#include "app/command_line.hpp"
#include "content/direct_level_start.hpp"
#include "content/scenes.hpp"
#include "screens/control_loading_splat_scene.hpp"
#include "bot/bot_navigator.hpp"
#include "bot/bot_pilot.hpp"
#include "gameplay/content_tables.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/player_profile.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/tracking/tracking_manager.hpp"

#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"

#include <iostream>
#include <string>
#include <vector>

namespace app {

namespace {

// How long the splash stays after the remote configuration has arrived.
constexpr float SPLASH_MINIMUM_WAIT_SECONDS = 5.0f;
// Keeps the bot's own choices apart from the game's draws of the same seed.
constexpr uint32_t BOT_SEED_SALT = 0x5eed0b07u;

// Why `start` names no level of the set the game will play, or "" when it
// names one. The tables are read here, before anything is loaded, so a bad
// position stops the run before it touches the game or the saves.
std::string StartProblem(const StartLevel& start) {
    ContentTables tables;
    std::vector<ContentProblem> problems; // the game scene reports them when it loads
    tables.Load(engine::Resources::DataDirectory(), problems);
    tables.levelData.SetLevel(tables.gameConfig.levelData);
    if (!tables.levelData.IsEndChapter(start.chapter, start.level)) {
        return {};
    }
    const LevelData::ChapterLevels& chapters = tables.levelData.CurrentLevels();
    const std::string position = std::to_string(start.chapter) + "-" + std::to_string(start.level);
    if (chapters.empty()) {
        return "--start " + position + ": the level tables hold no level";
    }
    const auto chapter = chapters.find(start.chapter);
    if (chapter == chapters.end()) {
        return "--start " + position + ": there is no chapter " + std::to_string(start.chapter) +
               " (chapters " + std::to_string(chapters.begin()->first) + " to " +
               std::to_string(chapters.rbegin()->first) + ")";
    }
    return "--start " + position + ": chapter " + std::to_string(start.chapter) + " has level indices 0 to " +
           std::to_string(static_cast<int>(chapter->second.size()) - 1);
}

} // namespace

int CheckStartLevel(const Options& options) {
    if (options.start) {
        if (const std::string problem = StartProblem(*options.start); !problem.empty()) {
            std::cerr << "starhop: " << problem << '\n';
            return CommandLine::USAGE_ERROR;
        }
    }
    return 0;
}

int BootGame(const Options& options) {
    if (const int startExit = CheckStartLevel(options); startExit != 0) {
        return startExit;
    }

    Scenes::Register();
    // Analytics must be up before the first event, and the loading scene
    // waits on the remote configuration: both wake now, from their
    // templates, and are kept across the scene changes.
    Zelmar::Tracking::TrackingManager::Instance();
    Zelmar::RemoteConfig::RemoteConfigManager::Instance();
    // A direct start skips only the splash's extra wait and the chapter map.
    ControlLoadingSplatScene::minimumWaitSeconds = options.start ? 0.0f : SPLASH_MINIMUM_WAIT_SECONDS;
    if (options.start) {
        engine::SceneObject* starter = engine::SceneObject::Create("DirectLevelStart");
        starter->AddComponent<DirectLevelStart>(options.start->chapter, options.start->level);
        engine::DontDestroyOnLoad(starter);
    }
    if (options.bot) {
        engine::SceneObject* bot = engine::SceneObject::Create("BotPilot");
        const float skill = options.botSkill.value_or(1.0f);
        bot->AddComponent<BotPilot>().SetSkill(skill);
        auto& navigator = bot->AddComponent<BotNavigator>();
        navigator.SetSkill(skill);
        navigator.SetSeed(options.seed.value_or(0u) ^ BOT_SEED_SALT);
        engine::DontDestroyOnLoad(bot);
    }
    if (engine::SceneManager::LoadScene(Scenes::SPLASH_SCENE_INDEX) == nullptr) {
        std::cerr << "starhop: the loading scene could not be loaded\n";
        return 1;
    }
    return 0;
}

} // namespace app
