#pragma once

#include "gameplay/level_screens.hpp"

// The game run's menu calls, carried out on the panels and tutorials the
// scene holds.
class UiLevelScreens final : public LevelScreens {
public:
    // The one instance bound as the program starts.
    static UiLevelScreens& Shared();

    void ShowTopPanel() override;
    void HideTopPanel() override;
    void RefreshBoosterSlots() override;
    void SaveProgress() override;
    bool MapShown() const override;
};
