#pragma once

#include "ui/ui_manager_singleton.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

class BooterSelectedPanel;
class ChapterCompletePanel;
class ChapterPanel;
class EndGameEvent;
class GotBoosterPanel;
class LevelRewardController;
class LosePanel;
class MainPanel;
class ReviveEvent;
class RevivePanel;
class SkinPanel;
class TopPanel;
class WinGameEvent;
class WinPanel;

// The one panel manager of the game scene: holds every screen, lends the
// panel backgrounds, and opens the lose and revive panels a few seconds of
// game time after the level's end events. Screens that are not part of the
// scene read as absent.
class UIMainManager final : public Zelmar::UI::UIManagerSingleton<UIMainManager> {
public:
    // Game time, so a slowed game (a broken-heart flash) delays them in real time.
    static constexpr float LOSE_PANEL_DELAY = 3.0f;
    static constexpr float REVIVE_PANEL_DELAY = 4.0f;

    UIMainManager();
    ~UIMainManager() override;

    engine::Ref<MainPanel> mainPanel;
    engine::Ref<WinPanel> winPanel;
    engine::Ref<LosePanel> losePanel;
    engine::Ref<ChapterPanel> chapterPanel;
    engine::Ref<SkinPanel> skinPanel;
    engine::Ref<TopPanel> topPanel;
    engine::Ref<RevivePanel> revivePanel;
    engine::Ref<BooterSelectedPanel> boosterPanel;
    engine::Ref<GotBoosterPanel> gotBoosterPanel;
    engine::Ref<LevelRewardController> levelRewardPanel;
    // The moment between a beaten boss and the next chapter's map.
    engine::Ref<ChapterCompletePanel> chapterCompletePanel;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void EndGameHandle(const EndGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    engine::Routine OpenLosePanel();
    engine::Routine OpenRevivePanel();
};
