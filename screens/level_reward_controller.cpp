/*
 * Runs the reward cover after a win and then offers the buttons that fit the result. SetInfos
 * works out where the cover starts and stops, FixedUpdate shrinks it, and StopCover shows either
 * the continue button or the claim and skip buttons after short delays. Claim, skip and continue
 * all end in Close, which lowers the win panel's queueBeforeFireWork. The reward row is looked up
 * afresh from the profile's nowRewardUnlock at each stage, so it changes once a reward is granted.
 */
#include "screens/level_reward_controller.hpp"

#include "screens/ui_main_manager.hpp"
#include "screens/win_panel.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_reward_data.hpp"
#include "gameplay/player_profile.hpp"
#include "gameplay/sprite_collection.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

#include <algorithm>
#include <string>

namespace {

PlayerProfile* Profile() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().playerProfile.get();
}

LevelRewardData* Rewards() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().levelRewardData.get();
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// One follow-up panel of the win is closed: the win's fireworks wait for
// its follow-up panels.
void LowerWinPanelQueue() {
    if (!UIMainManager::HasInstance()) {
        return;
    }
    if (WinPanel* win = UIMainManager::Instance().winPanel.Get()) {
        win->queueBeforeFireWork -= 1;
    }
}

} // namespace

LevelRewardController::LevelRewardController() = default;
LevelRewardController::~LevelRewardController() = default;

void LevelRewardController::Start() {
    // Every callback captures a Ref and tests it before use, since a click, a delayed call or an
    // advertisement may come back after the panel is gone.
    const engine::Ref<LevelRewardController> self(this);
    if (claimButton) {
        claimButton->onClick.Add([self] {
            if (self) {
                self->OnClaimClicked();
            }
        });
    }
    if (skipButton) {
        skipButton->onClick.Add([self] {
            if (self) {
                self->OnSkipClicked();
            }
        });
    }
    if (continueButton) {
        continueButton->onClick.Add([self] {
            if (self) {
                self->OnContinueClicked();
            }
        });
    }
}

const RawStageProgressReward* LevelRewardController::CurrentRow() const {
    const PlayerProfile* profile = Profile();
    const LevelRewardData* rewards = Rewards();
    if (!profile || !rewards) {
        engine::Log::Error("LevelRewardController: no profile or reward table");
        return nullptr;
    }
    // The profile's value is used directly as an index into the reward table; both ends are
    // checked, so a profile past the last reward gives nullptr.
    const int i = profile->nowRewardUnlock;
    if (i < 0 || i >= static_cast<int>(rewards->progressRewards.size())) {
        engine::Log::Error("LevelRewardController: no reward row " + std::to_string(i));
        return nullptr;
    }
    return &rewards->progressRewards[static_cast<std::size_t>(i)];
}

void LevelRewardController::SetInfos() {
    const RawStageProgressReward* row = CurrentRow();
    if (!row) {
        // Nothing to fill: the win goes on as if the panel had closed.
        LowerWinPanelQueue();
        return;
    }
    // Dereferenced without a check: CurrentRow returned a row, which proves that the manager, the
    // profile and the table exist.
    const PlayerProfile& profile = *Profile();
    const int i = profile.nowRewardUnlock;
    const float p = static_cast<float>(profile.unlockRewardProcessValue);
    if (rewardItem) {
        const SpriteCollection* sprites = GameManager::Instance().spriteCollection.get();
        // Only the upper end is checked because CurrentRow has already refused a negative index.
        // The picture list can still be shorter than the reward table.
        if (sprites && i < static_cast<int>(sprites->iconLevelReward.size())) {
            rewardItem->SetSprite(sprites->iconLevelReward[static_cast<std::size_t>(i)]);
            rewardItem->SetNativeSize();
            // The cover is the same picture tinted dark, so it hides the skin's
            // shape and nothing around it; a plain plate would stick out past
            // a round badge's edge.
            if (processUnlockRewardItem) {
                processUnlockRewardItem->SetSprite(rewardItem->sprite());
            }
        } else {
            engine::Log::Error("LevelRewardController: no reward picture " + std::to_string(i));
        }
    }
    // Buttons left visible by an earlier opening are hidden until the cover has stopped.
    ShowButton(claimButton, false);
    ShowButton(skipButton, false);
    ShowButton(continueButton, false);
    float startFill = 0.0f;
    if (row->StageQty > 0) {
        const float q = static_cast<float>(row->StageQty);
        // The profile's count already includes this win, so the cover starts at the share left
        // before it. With 5 wins needed and a count of 3, it shrinks from 1 - 2/5 = 0.6 to 1 - 3/5
        // = 0.4.
        startFill = 1.0f - (p - 1.0f) / q;
        upToProcessValue = 1.0f - p / q;
    } else {
        // A reward that needs no wins is earned at once.
        engine::Log::Error("LevelRewardController: reward " + std::to_string(row->Id) + " needs no wins");
        // Start and target are both 0, so the next FixedUpdate goes straight to StopCover and the
        // claim.
        upToProcessValue = 0.0f;
    }
    if (processUnlockRewardItem) {
        processUnlockRewardItem->SetFillAmount(startFill);
    }
    isUpProcess = true;
    Show();
}

void LevelRewardController::FixedUpdate() {
    if (!isUpProcess) {
        return;
    }
    // Without a cover image the fill counts as 0, which is never above the target, so the buttons
    // still come.
    const float fill = processUnlockRewardItem ? processUnlockRewardItem->fillAmount() : 0.0f;
    // The cover cannot go below nothing, so a target under 0 stops it at 0.
    if (fill > std::max(upToProcessValue, 0.0f)) {
        if (processUnlockRewardItem) {
            // A step of 0.02 seconds takes off about 0.0067 of the picture; going from 0.6 to 0.4
            // lasts about 0.6 seconds.
            processUnlockRewardItem->SetFillAmount(fill - engine::Time::fixedDeltaTime / COVER_SECONDS_PER_PICTURE);
        }
        return;
    }
    StopCover();
}

void LevelRewardController::StopCover() {
    // Cleared first so that FixedUpdate does not come back here and queue the buttons a second
    // time.
    isUpProcess = false;
    const engine::Ref<LevelRewardController> self(this);
    // Some cover left means more wins are needed. At a count of 5 out of 5 the target is exactly
    // 0, and a higher count makes it negative; both lead to the claim.
    if (upToProcessValue > 0.0f) {
        engine::Tweens::DelayedCall(BUTTON_DELAY, [self] {
            if (self) {
                self->ShowButton(self->continueButton, true);
            }
        });
        return;
    }
    const RawStageProgressReward* row = CurrentRow();
    // Stored in the member because the delayed calls below and OnClaimClicked read it later. A
    // missing row counts as needing no advertisement.
    isRequireAds = row && row->RequireAds;
    engine::Tweens::DelayedCall(BUTTON_DELAY, [self] {
        if (self) {
            SetActive(self->requireAds, self->isRequireAds);
            SetActive(self->noRequireAds, !self->isRequireAds);
            self->ShowButton(self->claimButton, true);
        }
    });
    // Skip is offered only for a reward that costs an advertisement, and 0.75 seconds after the
    // claim button.
    engine::Tweens::DelayedCall(SKIP_DELAY, [self] {
        if (self && self->isRequireAds) {
            self->ShowButton(self->skipButton, true);
        }
    });
}

void LevelRewardController::OnClaimClicked() {
    if (!isRequireAds) {
        GrantReward();
        return;
    }
    const engine::Ref<LevelRewardController> self(this);
    // Nothing is granted and the panel is not closed here; both wait for the callback.
    Zelmar::Ads::AdManager::Instance().ShowRewardedVideo([self] {
        if (!self) {
            return;
        }
        self->GrantReward();
        if (const PlayerProfile* profile = Profile()) {
            Zelmar::Tracking::TrackingManager::TrackEvent(Zelmar::Tracking::TrackingEvent::RewardCompleted,
                                                          Zelmar::Tracking::TrackingParameter::RewardItem,
                                                          std::to_string(profile->nowRewardUnlock));
        }
    });
}

void LevelRewardController::GrantReward() {
    // With no row there is nothing to give, but the panel must still close so that the win panel's
    // count goes down.
    const RawStageProgressReward* row = CurrentRow();
    if (!row) {
        Close(true);
        return;
    }
    // Read before the grant: the grant moves the profile on to the next row.
    const std::optional<ImposterSkinType> skin = ParseEnum<ImposterSkinType>(row->SkinName);
    // The grant comes before UseSkin, so the skin is put on only after it has been given. Both
    // pointers are valid because CurrentRow found a row.
    Rewards()->GetReward(true);
    // A name that does not parse only loses the step of putting the skin on; the reward has been
    // granted and the panel closes as usual.
    if (skin) {
        Profile()->skinProfile.UseSkin(*skin);
    } else {
        engine::Log::Error("LevelRewardController: reward skin \"" + row->SkinName + "\" is not a skin name");
    }
    Close(true);
}

// Goes through the same GetReward as a claim, but with false, and puts no skin on. The panel
// closes even without a table.
void LevelRewardController::OnSkipClicked() {
    if (LevelRewardData* rewards = Rewards()) {
        rewards->GetReward(false);
    }
    Close(true);
}

// The reward is still being filled, so the cover is left where it stopped.
void LevelRewardController::OnContinueClicked() { Close(false); }

// After a claim or skip the cover goes back to the full picture. The count drops by one per call,
// so one opening of the panel must lead to exactly one Close.
void LevelRewardController::Close(bool resetCover) {
    Hide();
    if (resetCover && processUnlockRewardItem) {
        processUnlockRewardItem->SetFillAmount(1.0f);
    }
    LowerWinPanelQueue();
}

void LevelRewardController::ShowButton(const engine::Ref<engine::Button>& button, bool show) {
    if (button) {
        button->gameObject().SetActive(show);
    }
}
