/*
 * Builds six panels in turn under one parent and stores the address of each in the manager's
 * matching field, so Build must have run before the manager uses these fields; a new panel needs a
 * line here.
 */
#include "content/end_panels_screen.hpp"

#include "content/booster_panel_screen.hpp"
#include "content/chapter_complete_screen.hpp"
#include "content/got_booster_panel_screen.hpp"
#include "content/lose_panel_screen.hpp"
#include "content/revive_panel_screen.hpp"
#include "content/win_panel_screen.hpp"

#include "screens/ui_main_manager.hpp"

void EndPanelsScreen::Build(engine::Transform& parent, UIMainManager& manager) {
    manager.boosterPanel = &BoosterPanelScreen::Build(parent);
    manager.revivePanel = &RevivePanelScreen::Build(parent);
    manager.losePanel = &LosePanelScreen::Build(parent);
    manager.winPanel = &WinPanelScreen::Build(parent);
    manager.gotBoosterPanel = &GotBoosterPanelScreen::Build(parent);
    manager.chapterCompletePanel = &ChapterCompleteScreen::Build(parent);
}
