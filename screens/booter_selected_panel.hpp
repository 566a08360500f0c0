#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine
class BooterSlotController;
class UseBoosterEvent;

// Offers the shield and the bonus coin at the start of a level (from the
// third level of the first chapter on), with the game frozen until the
// player skips or has used both.
class BooterSelectedPanel final : public Zelmar::UI::BaseUI {
public:
    // Real time between the last use and the panel closing itself.
    static constexpr float AUTO_HIDE_SECONDS = 0.45f;
    // Levels of the first chapter that go without the offer.
    static constexpr int FIRST_OFFERED_LEVEL = 2;

    BooterSelectedPanel();
    ~BooterSelectedPanel() override;

    // At every level load: hides the HUD's booster icons and opens the panel
    // with fresh slots, unless the level is one of the first two.
    void SetInfos();
    // The panel's opening: freezes the game and restarts the booster
    // tutorial.
    void SetTimeScaleForChooseBooster();
    void EventShowTut();
    // The skip (continue) button.
    void OnSkipClicked();

    engine::RectTransform* GetShieldBoosterRt() const { return shieldBoosterRt.Get(); }
    engine::RectTransform* GetUseButonRt() const { return useBtRt.Get(); }
    engine::RectTransform* GetContinueButtonRt() const { return continueBtRt.Get(); }

    std::vector<engine::Ref<BooterSlotController>> slotBooster;
    engine::Ref<engine::Button> skipBooster;
    engine::Ref<engine::RectTransform> shieldBoosterRt;
    engine::Ref<engine::RectTransform> useBtRt;
    engine::Ref<engine::RectTransform> continueBtRt;
    // Every slot has been used.
    bool autoHideAble = false;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UseBoosterHandle(const UseBoosterEvent& record);
    engine::Routine HideAfterUse();
};
