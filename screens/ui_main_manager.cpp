#include "screens/ui_main_manager.hpp"

#include "screens/lose_panel.hpp"
#include "screens/main_panel.hpp"
#include "screens/main_panel_hud.hpp"
#include "screens/revive_panel.hpp"
#include "screens/top_panel.hpp"
#include "screens/ui_level_screens.hpp"

#include "gameplay/end_game_event.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"

using Zelmar::Core::EventManager;

namespace {

// The game run calls into its screens before any panel manager may have
// woken (the game manager shows the top panel as it wakes, and that first
// use makes the manager), so the screens are bound as the program starts,
// in every program that holds the panel manager.
[[maybe_unused]] const bool BOUND = [] {
    LevelHud::Bind(&MainPanelHud::Shared());
    LevelScreens::Bind(&UiLevelScreens::Shared());
    return true;
}();

} // namespace

UIMainManager::UIMainManager() = default;
UIMainManager::~UIMainManager() = default;

void UIMainManager::Start() {
    EventManager::Instance().AddListener(this, &UIMainManager::EndGameHandle);
    EventManager::Instance().AddListener(this, &UIMainManager::ReviveHandle);
    EventManager::Instance().AddListener(this, &UIMainManager::WinGameHandle);
}

void UIMainManager::OnDestroy() {
    // The bus outlives the game scene; nothing may reach a manager that is gone.
    EventManager::Instance().RemoveListener(this, &UIMainManager::EndGameHandle);
    EventManager::Instance().RemoveListener(this, &UIMainManager::ReviveHandle);
    EventManager::Instance().RemoveListener(this, &UIMainManager::WinGameHandle);
}

void UIMainManager::EndGameHandle(const EndGameEvent& record) {
    // A level the player left from the pause menu has no lose panel.
    if (!record.leftByPlayer) {
        StartRoutine(OpenLosePanel());
    }
}

void UIMainManager::ReviveHandle(const ReviveEvent& /*record*/) { StartRoutine(OpenRevivePanel()); }

void UIMainManager::WinGameHandle(const WinGameEvent& /*record*/) {
    // Nothing opens here: the player's exit flight opens the win panel when
    // it ends.
}

engine::Routine UIMainManager::OpenLosePanel() {
    co_await engine::Wait::Seconds(LOSE_PANEL_DELAY);
    // The points as they stand now, not as they stood at the end event.
    if (LosePanel* panel = losePanel.Get()) {
        panel->SetInfo(GameController::Instance().score);
    }
}

engine::Routine UIMainManager::OpenRevivePanel() {
    co_await engine::Wait::Seconds(REVIVE_PANEL_DELAY);
    if (RevivePanel* panel = revivePanel.Get()) {
        panel->SetInfo();
    }
}
