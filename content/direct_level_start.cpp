#include "content/direct_level_start.hpp"

#include "content/scenes.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"

void DirectLevelStart::Update() {
    // Only an Update after the game scene has woken also runs after its
    // behaviours' Start, which the level start relies on.
    if (!GameController::HasInstance() || !GameManager::HasInstance() || !GameController::Instance().hasStarted() ||
        !GameManager::Instance().playerProfile) {
        return;
    }
    // New objects go into the active scene. Until the loading scene hands
    // that role to the game scene, whatever the level start takes (the
    // first diamond) would land in the loading scene and die with it.
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active == nullptr || active->buildIndex() != Scenes::GAMEPLAY_SCENE_INDEX) {
        return;
    }
    PlayerProfile& profile = *GameManager::Instance().playerProfile;
    profile.currentChapter = chapter_;
    profile.currentLevel = level_;
    GameController::Instance().NextLevel();
    // The chapter map shows at start; a direct start goes past it.
    if (UIMainManager::HasInstance()) {
        if (ChapterPanel* map = UIMainManager::Instance().chapterPanel.Get()) {
            map->Hide();
        }
    }
    engine::Destroy(&gameObject());
}
