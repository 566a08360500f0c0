/*
 * Shows the booster a player has won and adds it to the profile when the player taps to continue.
 * SetInfos stores the booster id and picks the matching picture, then shows the panel at once or,
 * while the level reward panel is open, from a routine that waits for it to close. OnTabToContinue
 * pays out by the stored id, hides the panel and lowers the win panel's queue count, so SetInfos
 * must have run before the tap.
 */
#include "screens/got_booster_panel.hpp"

#include "screens/level_reward_controller.hpp"
#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/use_booster_event.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"

GotBoosterPanel::GotBoosterPanel() = default;
GotBoosterPanel::~GotBoosterPanel() = default;

void GotBoosterPanel::Start() {
    if (tabToContinue) {
        // The button's callback holds a reference instead of a bare pointer, so a click after the
        // panel is gone does nothing.
        const engine::Ref<GotBoosterPanel> self(this);
        tabToContinue->onClick.Add([self] {
            if (self) {
                self->OnTabToContinue();
            }
        });
    }
}

// Booster ids start at 1 and the list at 0: id 2 turns on listBooster[1] and turns the others off.
// An id outside the list leaves no picture on.
void GotBoosterPanel::SetInfos(int idBooster) {
    idBoosterReward = idBooster;
    for (std::size_t k = 0; k < listBooster.size(); ++k) {
        if (listBooster[k]) {
            listBooster[k]->SetActive(idBooster == static_cast<int>(k) + 1);
        }
    }
    if (bGReward) {
        // The backdrop comes on right away, even when the panel itself still has to wait for the
        // reward panel.
        bGReward->SetActive(true);
    }
    if (RewardPanelOpen()) {
        StartRoutine(ShowAfterReward());
        return;
    }
    Show();
}

// A missing manager or reward panel counts as closed, so the booster panel never waits for
// something that cannot close.
bool GotBoosterPanel::RewardPanelOpen() {
    if (!UIMainManager::HasInstance()) {
        return false;
    }
    const LevelRewardController* reward = UIMainManager::Instance().levelRewardPanel.Get();
    return reward != nullptr && reward->IsVisible();
}

engine::Routine GotBoosterPanel::ShowAfterReward() {
    co_await engine::Wait::Until([] { return !RewardPanelOpen(); });
    Show();
}

void GotBoosterPanel::OnTabToContinue() {
    // One gift, one booster: taps while the panel is already closing count
    // for nothing.
    if (!IsVisible()) {
        return;
    }
    // The booster is added at the tap, not when the panel appears. An id that matches neither slot
    // adds nothing, yet the panel still closes and the queue still moves on.
    if (GameManager::HasInstance() && GameManager::Instance().playerProfile) {
        PlayerProfile& profile = *GameManager::Instance().playerProfile;
        if (idBoosterReward == UseBoosterEvent::BONUS_COIN_SLOT) {
            profile.bonusCoinBooter += 1;
        } else if (idBoosterReward == UseBoosterEvent::SHIELD_SLOT) {
            profile.shieldBooter += 1;
        }
    } else {
        engine::Log::Error("GotBoosterPanel: no profile to add the booster to");
    }
    if (bGReward) {
        bGReward->SetActive(false);
    }
    Hide();
    if (WinPanel* win = UIMainManager::Instance().winPanel.Get()) {
        // Lowered once per gift: Hide has run by now, and the visibility check above turns away
        // further taps.
        win->queueBeforeFireWork -= 1;
    }
}
