/*
 * Runs one booster slot through a level. SetInfos reads the stock from the profile and puts the
 * slot in one of two modes, remembered in needAds: take from the stock, or watch a rewarded video.
 * A click follows that mode, and both paths end in BoosterAlreadyUse, which locks the button and
 * sends UseBoosterEvent to the panel. SetInfos has to run again to reopen the slot.
 */
#include "screens/booter_slot_controller.hpp"

#include "ui/localized_text.hpp"

#include "screens/text_keys.hpp"

#include "screens/booster_tutorial.hpp"
#include "screens/main_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/use_booster_event.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/tracking/ad_position.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

const engine::Color EMPTY_STOCK_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

} // namespace

BooterSlotController::BooterSlotController() = default;
BooterSlotController::~BooterSlotController() = default;

void BooterSlotController::Start() {
    if (useBooster) {
        const engine::Ref<BooterSlotController> self(this);
        useBooster->onClick.Add([self] {
            if (self) {
                self->OnUseBooster_Clicked();
            }
        });
    }
}

// Returns a pointer into the live profile so the click handler can lower the count in place. An id
// other than the bonus coin's falls through to the shield.
int* BooterSlotController::Stock() const {
    if (!GameManager::HasInstance() || !GameManager::Instance().playerProfile) {
        return nullptr;
    }
    PlayerProfile& profile = *GameManager::Instance().playerProfile;
    return idSlotBooster == UseBoosterEvent::BONUS_COIN_SLOT ? &profile.bonusCoinBooter : &profile.shieldBooter;
}

void BooterSlotController::SetInfos() {
    const int* stock = Stock();
    if (stock == nullptr) {
        engine::Log::Error("BooterSlotController: no profile to read the booster stock from");
    }
    // Without a profile the count is 0, so the slot shows a red 0 and goes into advertisement
    // mode.
    const int count = stock ? *stock : 0;
    if (boosterOwnValue) {
        boosterOwnValue->SetText(std::to_string(count));
        boosterOwnValue->SetColor(count >= 1 ? green : EMPTY_STOCK_COLOR);
    }
    CheckBoosterOwn(count);
    useStatus = false;
    if (useBooster) {
        useBooster->SetInteractable(true);
    }
    SetActive(groupAlreadyUse, false);
}

void BooterSlotController::CheckBoosterOwn(int count) {
    if (count < 0) {
        return;
    }
    if (count == 0) {
        if (useStatusText) {
            useStatusText->gameObject().SetActive(false);
        }
        SetActive(freeAdsText, true);
        // The click handler branches on this flag and not on the stock, so it must be set together
        // with the labels.
        needAds = true;
        return;
    }
    if (useStatusText) {
        useStatusText->gameObject().SetActive(true);
        Zelmar::UI::LocalizedText::Set(useStatusText.Get(), TextKeys::BOOSTERS_USE);
    }
    SetActive(freeAdsText, false);
    needAds = false;
}

// Turns back on the HUD icon that the panel's SetInfos switched off at level load.
void BooterSlotController::ShowHudIcon() const {
    MainPanel* hud = UIMainManager::Instance().mainPanel.Get();
    if (!hud) {
        return;
    }
    const engine::Ref<engine::SceneObject>& icon =
        idSlotBooster == UseBoosterEvent::BONUS_COIN_SLOT ? hud->bonusCoinIcon : hud->shieldIcon;
    SetActive(icon, true);
}

void BooterSlotController::OnUseBooster_Clicked() {
    // Ends the tutorial step before the mode is looked at, so a click that leads to a video ends
    // it as well.
    BoosterTutorial::Instance().EndStep();
    const std::string slot = std::to_string(idSlotBooster);
    if (needAds) {
        const engine::Ref<BooterSlotController> self(this);
        // The reward arrives later, when the slot may be gone, hence the Ref test. The icon, the
        // tracking and the used state all wait for the reward, so without it the slot stays open.
        // The stock is not touched on this path.
        Zelmar::Ads::AdManager::Instance().ShowRewardedVideo([self, slot] {
            if (!self) {
                return;
            }
            self->ShowHudIcon();
            Zelmar::Tracking::TrackingManager::TrackEvent(
                Zelmar::Tracking::TrackingEvent::RewardCompleted, Zelmar::Tracking::TrackingParameter::AdPosition,
                Zelmar::Tracking::AdPosition::BuyBooster, Zelmar::Tracking::TrackingParameter::Booster, slot);
            self->BoosterAlreadyUse();
        });
        return;
    }
    // The pointer aims at the profile's own number: a stock of 3 becomes 2 there, and the label is
    // rewritten from the same value.
    int* stock = Stock();
    if (stock == nullptr) {
        engine::Log::Error("BooterSlotController: no profile to take the booster from");
        return;
    }
    *stock -= 1;
    ShowHudIcon();
    if (boosterOwnValue) {
        boosterOwnValue->SetText(std::to_string(*stock));
    }
    Zelmar::Tracking::TrackingManager::TrackEvent(Zelmar::Tracking::TrackingEvent::UseBooster,
                                                  Zelmar::Tracking::TrackingParameter::Booster, slot);
    BoosterAlreadyUse();
}

void BooterSlotController::BoosterAlreadyUse() {
    if (useBooster) {
        useBooster->SetInteractable(false);
    }
    // Must be set before the event goes out: the panel's handler reads AlreadyUseStatus, and with
    // a late flag the last slot would still count as open and the panel would not close itself.
    useStatus = true;
    SetActive(groupAlreadyUse, true);
    if (useStatusText) {
        useStatusText->gameObject().SetActive(true);
        Zelmar::UI::LocalizedText::Set(useStatusText.Get(), TextKeys::BOOSTERS_USED);
    }
    SetActive(freeAdsText, false);
    UseBoosterEvent::Trigger(idSlotBooster);
}
