#include "screens/ui_level_screens.hpp"

#include "screens/booster_tutorial.hpp"
#include "screens/booter_selected_panel.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_tutorial.hpp"
#include "screens/move_tutorial.hpp"
#include "screens/top_panel.hpp"
#include "screens/ui_main_manager.hpp"

UiLevelScreens& UiLevelScreens::Shared() {
    static UiLevelScreens shared;
    return shared;
}

// The lookups make the panel manager when the scene has none, as any
// singleton's first use does; only saving never makes one.
void UiLevelScreens::ShowTopPanel() {
    if (TopPanel* top = UIMainManager::Instance().topPanel.Get()) {
        top->Show();
    }
}

void UiLevelScreens::HideTopPanel() {
    if (TopPanel* top = UIMainManager::Instance().topPanel.Get()) {
        top->Hide();
    }
}

void UiLevelScreens::RefreshBoosterSlots() {
    if (BooterSelectedPanel* boosters = UIMainManager::Instance().boosterPanel.Get()) {
        boosters->SetInfos();
    }
}

bool UiLevelScreens::MapShown() const {
    if (!UIMainManager::HasInstance()) {
        return false;
    }
    const ChapterPanel* map = UIMainManager::Instance().chapterPanel.Get();
    return map != nullptr && map->IsVisible();
}

void UiLevelScreens::SaveProgress() {
    if (UIMainManager::HasInstance()) {
        if (ChapterPanel* chapters = UIMainManager::Instance().chapterPanel.Get()) {
            chapters->SaveChapterData();
        }
    }
    // Only tutorials the scene holds: one made up here would write its empty
    // progress over the player's.
    if (MoveTutorial::HasInstance()) {
        MoveTutorial::Instance().SaveProgress();
    }
    if (ChapterTutorial::HasInstance()) {
        ChapterTutorial::Instance().SaveProgress();
    }
    if (BoosterTutorial::HasInstance()) {
        BoosterTutorial::Instance().SaveProgress();
    }
}
