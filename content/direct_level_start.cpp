#include "content/direct_level_start.hpp"

#include "gameplay/game_controller.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "engine/scene_object.hpp"
#include "engine/template.hpp"

void DirectLevelStart::Update() {
    // Only an Update after the game scene has woken also runs after its
    // behaviours' Start, which the level start relies on.
    if (!GameController::HasInstance() || !GameManager::HasInstance() || !GameController::Instance().hasStarted() ||
        !GameManager::Instance().playerProfile) {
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
