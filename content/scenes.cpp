#include "content/scenes.hpp"

#include "content/character_template.hpp"
#include "content/hazard_templates.hpp"
#include "content/room_builder.hpp"
#include "content/skin_preview_screen.hpp"
#include "content/sound_director.hpp"
#include "content/splash_screen.hpp"
#include "content/ui_screens.hpp"

#include "gameplay/content_tables.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/game_settings.hpp"
#include "gameplay/ufo.hpp"

#include "screens/skin_preview_scene.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <memory>
#include <string>

namespace {

// A table handed to a manager shares ownership of the whole load, so the
// tables live exactly as long as the scene's managers hold any of them.
template <class T>
std::shared_ptr<T> Share(const std::shared_ptr<ContentTables>& tables, T& table) {
    return std::shared_ptr<T>(tables, &table);
}

} // namespace

void Scenes::Register() {
    RoomBuilder::RegisterTemplates();
    HazardTemplates::Register();
    UiScreens::RegisterTemplates();
    engine::SceneManager::Register(SPLASH_SCENE_INDEX, std::string(SPLASH_SCENE), BuildSplashScene);
    engine::SceneManager::Register(GAMEPLAY_SCENE_INDEX, std::string(GAMEPLAY_SCENE), BuildGameplay);
}

void Scenes::BuildSplashScene(engine::Scene& scene) { SplashScreen::Build(scene); }

void Scenes::BuildGameplay(engine::Scene& /*scene*/) {
    // The sound is set afresh with each engine reset; the player's settings
    // hold in the game scene however it was reached.
    GameSettings::Instance().Apply();
    auto tables = std::make_shared<ContentTables>();
    tables->Load(engine::Resources::DataDirectory());

    // First in the scene, so its set-up (which creates the profile) runs
    // before any other game behaviour wakes.
    engine::SceneObject* managerObject = engine::SceneObject::Create("GameManager");
    GameManager& manager = managerObject->AddComponent<GameManager>();
    managerObject->AddComponent<SoundDirector>();
    manager.levelData = Share(tables, tables->levelData);
    manager.trapData = Share(tables, tables->trapData);
    manager.spriteCollection = Share(tables, tables->spriteCollection);
    manager.rawSkinData = Share(tables, tables->rawSkinData);
    manager.bossData = Share(tables, tables->bossData);
    manager.tutorialDescriptionData = Share(tables, tables->tutorialDescriptionData);
    manager.gameConfig = Share(tables, tables->gameConfig);
    manager.levelRewardData = Share(tables, tables->levelRewardData);
    manager.materialCollection = Share(tables, tables->materialCollection);

    // The screens, the room (its spawner, background and pool) and the
    // level controller; they all wake with the manager once the scene is
    // built, in this order.
    UiScreens::Place();
    const RoomBuilder::Room room = RoomBuilder::Build();
    manager.objectPool = room.objectPool;
    if (UFO* ufo = room.ufo.Get()) {
        // The win panel opens when the saucer has carried the player off.
        ufo->showWinPanel = [](int winScore) {
            if (WinPanel* win = UIMainManager::Instance().winPanel.Get()) {
                win->SetInfo(winScore);
            }
        };
    }

    engine::SceneObject* controllerObject = engine::SceneObject::Create("GameController");
    controllerObject->tag = "GameController";
    GameController& controller = controllerObject->AddComponent<GameController>();
    controller.respawnPoint = room.respawnPoint;
    controller.playerTemplate = engine::Resources::LoadTemplate(CharacterTemplate::NAME);
    controller.skinPreviewScene = &SkinPreviewScreen::Build()->gameObject();
}
