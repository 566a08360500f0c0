/*
 * Opens the booster offer at level load, freezes the game behind it and restarts the booster
 * tutorial. There are two ways out, and both set the time scale back to 1: the skip button, or a
 * short real-time wait after the last slot is used. Slots report a use through UseBoosterEvent on
 * the event bus, and the panel answers by asking its slots for their state.
 */
#include "screens/booter_selected_panel.hpp"

#include "screens/booster_tutorial.hpp"
#include "screens/booter_slot_controller.hpp"
#include "screens/main_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/use_booster_event.hpp"

#include "core/event_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"

BooterSelectedPanel::BooterSelectedPanel() = default;
BooterSelectedPanel::~BooterSelectedPanel() = default;

void BooterSelectedPanel::Start() {
    Zelmar::Core::EventManager::Instance().AddListener(this, &BooterSelectedPanel::UseBoosterHandle);
    if (skipBooster) {
        const engine::Ref<BooterSelectedPanel> self(this);
        skipBooster->onClick.Add([self] {
            if (self) {
                self->OnSkipClicked();
            }
        });
    }
}

void BooterSelectedPanel::OnDestroy() {
    // The bus outlives the scene: a destroyed panel must not be called.
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &BooterSelectedPanel::UseBoosterHandle);
}

void BooterSelectedPanel::SetInfos() {
    if (MainPanel* hud = UIMainManager::Instance().mainPanel.Get()) {
        if (hud->shieldIcon) {
            hud->shieldIcon->SetActive(false);
        }
        if (hud->bonusCoinIcon) {
            hud->bonusCoinIcon->SetActive(false);
        }
    }
    const PlayerProfile* profile =
        GameManager::HasInstance() ? GameManager::Instance().playerProfile.get() : nullptr;
    // Levels count from 0, so levels 0 and 1 of chapter 1 return here and level 2 gets the offer.
    // The HUD icons are already off by then, so none carry over from the level before.
    if (profile && profile->currentChapter == 1 && profile->currentLevel < FIRST_OFFERED_LEVEL) {
        return;
    }
    for (const engine::Ref<BooterSlotController>& slot : slotBooster) {
        if (slot) {
            slot->SetInfos();
        }
    }
    autoHideAble = false;
    Show();
    // The panel's opening freezes the game at once, before the level's
    // countdown or spawner take a step.
    SetTimeScaleForChooseBooster();
}

void BooterSelectedPanel::SetTimeScaleForChooseBooster() {
    engine::Time::timeScale = 0.0f;
    BoosterTutorial& tutorial = BoosterTutorial::Instance();
    tutorial.step = -1;
    tutorial.StartIEStartStep(BoosterTutorial::STEP_DELAY);
}

void BooterSelectedPanel::EventShowTut() { BoosterTutorial::Instance().StartStep(); }

void BooterSelectedPanel::OnSkipClicked() {
    BoosterTutorial::Instance().EndStep();
    engine::Time::timeScale = 1.0f;
    autoHideAble = false;
    Hide();
}

void BooterSelectedPanel::UseBoosterHandle(const UseBoosterEvent& /*record*/) {
    bool allUsed = true;
    // The slot that sent the event has already set its used flag, so it counts here. With two
    // slots, the first use finds the other still open and the second starts the closing wait. An
    // unset slot does not hold the panel open.
    for (const engine::Ref<BooterSlotController>& slot : slotBooster) {
        if (slot && !slot->AlreadyUseStatus()) {
            allUsed = false;
        }
    }
    autoHideAble = allUsed;
    if (autoHideAble) {
        StartRoutine(HideAfterUse());
    }
}

engine::Routine BooterSelectedPanel::HideAfterUse() {
    // Real time: the game is still frozen.
    co_await engine::Wait::RealSeconds(AUTO_HIDE_SECONDS);
    engine::Time::timeScale = 1.0f;
    Hide();
}
