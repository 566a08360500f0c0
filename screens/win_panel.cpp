/*
 * Settles a win in one pass: SetInfo resets the state of the last win, decides what is owed and
 * starts the needle, then Claim or NoThankClick pays and leads to BackToChapter. The needle is a
 * looping tween, and its resting position is the only record of the multiplier. The isPaying flag
 * is shared by both ways of paying, so whichever starts first shuts out the other. After the panel
 * hides, ShowFollowUps works through the pending fields on the UI manager and finishes at the
 * chapter map. Start must have measured the bar before a claim can find a part.
 */
#include "screens/win_panel.hpp"

#include "gameplay/game_settings.hpp"
#include "ui/localized_text.hpp"

#include "screens/text_keys.hpp"

#include "screens/chapter_complete_panel.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/got_booster_panel.hpp"
#include "screens/level_reward_controller.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_config.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/level_reward_data.hpp"
#include "gameplay/player_profile.hpp"

#include "ui/ui_panel.hpp"

#include "services/ads/ad_manager.hpp"
#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_parameters.hpp"
#include "services/tracking/ad_position.hpp"
#include "services/tracking/tracking_event.hpp"
#include "services/tracking/tracking_manager.hpp"
#include "services/tracking/tracking_parameter.hpp"

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include <string>

namespace {

// Null when there is no game manager or it has no profile, so callers test the result. Asking
// HasInstance first keeps a mere lookup from creating a manager.
PlayerProfile* Profile() {
    if (!GameManager::HasInstance()) {
        return nullptr;
    }
    return GameManager::Instance().playerProfile.get();
}

// The first levels of the first chapter, up to `limit`, go without an
// advertisement.
bool IsEarly(int limit) {
    const PlayerProfile* profile = Profile();
    // The limit itself is not early: with a limit of 3 in chapter 1, level 2 passes and level 3
    // does not. Without a profile nothing counts as early, so the advertisement path is taken.
    return profile != nullptr && profile->currentChapter == 1 && profile->currentLevel < limit;
}

bool IsEarlyForSpin() {
    // A default-made config supplies the limit when the game manager has none to read.
    const GameConfig defaults;
    int limit = defaults.levelShowSpinRewardAd;
    if (GameManager::HasInstance() && GameManager::Instance().gameConfig) {
        limit = GameManager::Instance().gameConfig->levelShowSpinRewardAd;
    }
    return IsEarly(limit);
}

bool IsEarlyForInter() {
    return IsEarly(Zelmar::RemoteConfig::RemoteConfigManager::Instance().GetInt(
        Zelmar::RemoteConfig::RemoteConfigParameters::level_show_inter_ads));
}

void AddCoin(int coins) {
    // The profile is looked up at the moment of payment, so callbacks that run much later need not
    // hold a pointer to it.
    if (PlayerProfile* profile = Profile()) {
        profile->AddCoin(coins);
    } else {
        engine::Log::Error("WinPanel: no profile to pay " + std::to_string(coins) + " coins to");
    }
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Adds a listener without removing earlier ones, so it is to be called once per button, as Start
// does. An unbound object or one with no Button is passed over.
template <class F>
void OnClick(const engine::Ref<engine::SceneObject>& object, F&& action) {
    if (!object) {
        return;
    }
    if (auto* button = object->GetComponent<engine::Button>()) {
        button->onClick.Add(std::forward<F>(action));
    }
}

} // namespace

WinPanel::WinPanel() = default;
WinPanel::~WinPanel() = default;

void WinPanel::Start() {
    if (rewardBar) {
        // Every part has the same width: a bar 500 wide gives parts of 100. It is measured here
        // once and not again when the panel opens.
        partDistance = rewardBar->width() / static_cast<float>(BAR_PARTS);
    }
    const engine::Ref<WinPanel> self(this);
    OnClick(claimBt, [self] {
        if (self) {
            self->Claim();
        }
    });
    OnClick(noThankBt, [self] {
        if (self) {
            self->NoThankClick();
        }
    });
}

void WinPanel::SetInfo(int reward) {
    // Starts at the full number and drops by one below for each counted panel this win does not
    // owe. With neither owed it goes from 2 to 0, and the next FixedUpdate sets off the fireworks.
    queueBeforeFireWork = FOLLOW_UP_PANELS;
    isFireWorkWaiting = true;
    isPaying = false;
    rewardPending = false;
    giftsPending.clear();
    showingFollowUps = false;

    PlayerProfile* profile = Profile();
    if (profile) {
        // Raised on each call, so SetInfo must run once per win.
        profile->unlockRewardProcessValue += 1;
    }
    // The follow-ups are decided now, as the win is paid, and shown only
    // once this summary has closed: one end panel at a time.
    UIMainManager& screens = UIMainManager::Instance();
    const LevelRewardData* rewards = GameManager::HasInstance() ? GameManager::Instance().levelRewardData.get() : nullptr;
    if (rewards && rewards->CheckRewardProgress() && screens.levelRewardPanel) {
        rewardPending = true;
    } else {
        queueBeforeFireWork -= 1;
    }
    // Without a profile the level reads as 0, which earns neither the fixed gift nor the chance of
    // one.
    const int level = profile ? profile->currentLevel : 0;
    if (level == SHIELD_GIFT_LEVEL && screens.gotBoosterPanel) {
        giftsPending.push_back(1);
    } else {
        queueBeforeFireWork -= 1;
    }
    // One win in three after that gives a booster by chance; the fireworks
    // do not wait for it.
    if (level > SHIELD_GIFT_LEVEL && engine::Random::Range(1, 4) == 1) {
        // The upper bound is left out, as in the one-in-three draw above, so this gives booster 1
        // or 2.
        const int booster = engine::Random::Range(1, 3);
        if (screens.gotBoosterPanel) {
            giftsPending.push_back(booster);
        }
    }

    // The win was recorded first: a profile on the first level of a later
    // chapter has just beaten the boss of the one before.
    const bool chapterComplete = profile != nullptr && profile->currentLevel == 0 && profile->currentChapter > 1;
    // A profile now at chapter 3, level 0 has completed chapter 2.
    completedChapter = chapterComplete ? profile->currentChapter - 1 : 0;
    if (titleTxt) {
        // A won boss level completes its chapter: the panel says so and the
        // fireworks go off as it opens.
        Zelmar::UI::LocalizedText::Set(titleTxt.Get(), chapterComplete ? TextKeys::WIN_CHAPTER_TITLE : TextKeys::WIN_TITLE);
    }
    if (chapterComplete && !GameSettings::Instance().reducedMotion()) {
        for (const engine::Ref<engine::UIParticleEffect>& effect : fireWorks) {
            if (effect) {
                effect->Play();
            }
        }
    }
    // The same test decides in Claim whether an advertisement plays, so the icon and the button's
    // action agree.
    const bool adIcon = !IsEarlyForSpin();
    SetActive(iconAds, adIcon);
    if (claimTxt) {
        // The label's own offset is read only on the first opening, before anything has moved it.
        // If it stood at 40 and an early win set it to 0, reading it again later would lose the
        // 40.
        if (!claimTextPlaced) {
            claimTextOffset = claimTxt->anchoredPosition().x;
            claimTextPlaced = true;
        }
        const engine::Vector2 at = claimTxt->anchoredPosition();
        claimTxt->SetAnchoredPosition({adIcon ? claimTextOffset : 0.0f, at.y});
    }
    rewardCount = reward;
    if (rewardTxt) {
        rewardTxt->SetText(std::to_string(reward));
    }
    // A bonus claim on an earlier win leaves both buttons hidden.
    SetButtonsShown(true);
    Show();
    StartNeedle();
}

void WinPanel::FixedUpdate() {
    // Checked on every fixed step, but passes once per SetInfo because the flag is cleared below.
    // Before the first SetInfo the flag is false, so a count of zero alone sets nothing off.
    if (queueBeforeFireWork != 0 || !isFireWorkWaiting) {
        return;
    }
    // Under reduced motion the moment passes without fireworks.
    if (!GameSettings::Instance().reducedMotion()) {
        for (const engine::Ref<engine::UIParticleEffect>& effect : fireWorks) {
            if (effect) {
                effect->Play();
            }
        }
    }
    isFireWorkWaiting = false;
}

void WinPanel::StartNeedle() {
    if (!arrow || !start || !end) {
        engine::Log::Error("WinPanel: the needle or the bar's ends are not bound");
        return;
    }
    // Two looping tweens on one needle would fight over its position.
    StopNeedle();
    engine::Vector3 p = arrow->localPosition();
    // Only x is reset; the needle keeps its height and depth.
    p.x = start->localPosition().x + NEEDLE_INSET;
    arrow->SetLocalPosition(p);
    // Loops without end, one second in each direction, until StopNeedle kills it.
    engine::Tweens::LocalMoveX(*arrow, end->localPosition().x - NEEDLE_INSET, NEEDLE_SWING_SECONDS)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void WinPanel::StopNeedle() {
    if (arrow) {
        engine::Tweens::KillTarget(arrow.Get());
    }
}

void WinPanel::Claim() {
    if (isPaying) {
        return;
    }
    // The multiplier is read from the needle's position later, after any advertisement, so the
    // needle has to stay where it was at the press.
    StopNeedle();
    if (IsEarlyForSpin()) {
        SetBonus();
        return;
    }
    const engine::Ref<WinPanel> self(this);
    Zelmar::Ads::AdManager::Instance().ShowRewardedVideo([self] {
        Zelmar::Tracking::TrackingManager::TrackEvent(Zelmar::Tracking::TrackingEvent::RewardCompleted,
                                                      Zelmar::Tracking::TrackingParameter::AdPosition,
                                                      Zelmar::Tracking::AdPosition::XStarWin);
        // The completed advertisement is tracked even if the panel is gone by now; only the bonus
        // needs the panel.
        if (self) {
            self->SetBonus();
        }
    });
}

// The middle part pays the most: a win of 100 coins claimed there becomes 500. SetBonus takes the
// 0 of the default case as no part at all.
int WinPanel::RatioOfPart(int part) {
    switch (part) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 5;
    case 3:
        return 4;
    case 4:
        return 2;
    default:
        return 0;
    }
}

int WinPanel::RatioAtNeedle() const {
    // An unbound or zero-width bar has no parts to stand over.
    if (!arrow || !start || !(partDistance > 0.0f)) {
        return 0;
    }
    // Both positions are local, so the needle and the start mark must share a parent. With parts
    // 100 wide, a needle 250 past the start gives 2.5, which is cut to part 2 and pays five times.
    const float parts = (arrow->localPosition().x - start->localPosition().x) / partDistance;
    // The cast below cuts toward zero, so anything above -1 lands on part 0; the upper bound keeps
    // the index within the last part.
    if (parts <= -1.0f || parts >= static_cast<float>(BAR_PARTS)) {
        return 0;
    }
    return RatioOfPart(static_cast<int>(parts));
}

void WinPanel::SetBonus() {
    const int ratio = RatioAtNeedle();
    // Going on with 0 would count the reward down to nothing and pay no coins.
    if (ratio == 0) {
        return;
    }
    engine::Log::Info("X" + std::to_string(ratio));
    ClaimBonusReward(ratio);
}

void WinPanel::ClaimBonusReward(int ratio) {
    if (isPaying) {
        return;
    }
    // Set before the count starts, since the coins are paid only when it ends and a press in
    // between would start a second payment.
    isPaying = true;
    SetButtonsShown(false);
    const int total = rewardCount * ratio;
    const engine::Ref<WinPanel> self(this);
    // Only the label counts up: 20 coins at three times run from 20 to 60 in half a second, and
    // the profile gets the 60 in one payment at the end.
    engine::Tweens::CountInt(rewardCount, total, COUNT_SECONDS,
                             [self](int value) {
                                 if (self && self->rewardTxt) {
                                     self->rewardTxt->SetText(std::to_string(value));
                                 }
                             })
        .SetTarget(this)
        .OnComplete([self, total] {
            // The total is captured by value and paid before the panel is tested, so the coins do
            // not depend on the panel still being there.
            AddCoin(total);
            if (self) {
                self->BackToChapter(BACK_AFTER_CLAIM_SECONDS);
            }
        });
}

void WinPanel::NoThankClick() {
    if (isPaying) {
        return;
    }
    isPaying = true;
    StopNeedle();
    const engine::Ref<WinPanel> self(this);
    // Copied so that the advertisement's callback can pay even when the panel no longer exists.
    const int coins = rewardCount;
    if (IsEarlyForInter()) {
        AddCoin(coins);
        BackToChapter(BACK_AFTER_NO_THANKS_SECONDS);
        return;
    }
    Zelmar::Ads::AdManager::Instance().ShowInterstitialAds([self, coins] {
        AddCoin(coins);
        if (self) {
            self->BackToChapter(BACK_AFTER_NO_THANKS_SECONDS);
        }
        engine::Log::Info("show ads inter");
    });
}

void WinPanel::BackToChapter(float seconds) { StartRoutine(BackToChapterAfter(seconds)); }

engine::Routine WinPanel::BackToChapterAfter(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    Hide();
    // Set before the routine starts: with nothing owed, ShowFollowUps reaches its end without
    // waiting and clears the flag there.
    showingFollowUps = true;
    UIMainManager::Instance().StartRoutine(ShowFollowUps(engine::Ref<WinPanel>(this)));
}

namespace {

// Until `panel` has closed and played its hide, so the next one does not
// draw over its fading plate.
engine::Routine WaitClosed(engine::Ref<Zelmar::UI::BaseUI> panel) {
    // A panel that has been destroyed counts as closed, so the chain cannot hang on it. The lambda
    // holds its own reference because the test is repeated over many frames.
    co_await engine::Wait::Until([panel] { return !panel || !WinPanel::IsOnScreen(*panel); });
}

} // namespace

// Takes a reference instead of using a member's this, and tests it again after every wait, because
// the win panel may go away while another panel is open.
engine::Routine WinPanel::ShowFollowUps(engine::Ref<WinPanel> self) {
    UIMainManager& screens = UIMainManager::Instance();
    if (self && self->rewardPending) {
        self->rewardPending = false;
        if (LevelRewardController* reward = screens.levelRewardPanel.Get()) {
            reward->SetInfos();
            co_await WaitClosed(engine::Ref<Zelmar::UI::BaseUI>(reward));
        }
    }
    while (self && !self->giftsPending.empty()) {
        const int booster = self->giftsPending.front();
        // Taken off the list before the wait, so the pending gifts are those not yet shown. If the
        // gift panel is absent, the entry is dropped and the loop moves on.
        self->giftsPending.erase(self->giftsPending.begin());
        if (GotBoosterPanel* gift = screens.gotBoosterPanel.Get()) {
            gift->SetInfos(booster);
            co_await WaitClosed(engine::Ref<Zelmar::UI::BaseUI>(gift));
        }
    }
    if (self && self->completedChapter > 0) {
        if (ChapterCompletePanel* celebration = screens.chapterCompletePanel.Get()) {
            const ChapterPanel* map = screens.chapterPanel.Get();
            // The second argument needs the map to answer; without a map it is false.
            celebration->SetInfo(self->completedChapter, map != nullptr && map->IsEveryChapterComplete());
            co_await WaitClosed(engine::Ref<Zelmar::UI::BaseUI>(celebration));
        }
    }
    if (self) {
        self->showingFollowUps = false;
    }
    // Outside the tests on self, so the map is still asked for when the win panel is gone.
    OpenChapterMap();
}

bool WinPanel::IsOnScreen(const Zelmar::UI::BaseUI& panel) {
    if (panel.IsVisible()) {
        return true;
    }
    const Zelmar::UI::UIPanel* element = panel.UiElement();
    // An inactive object draws nothing whatever its canvas says, and a panel without an element
    // has no hide to wait for; both end the wait.
    if (element == nullptr || !panel.gameObject().activeInHierarchy()) {
        return false;
    }
    // The hide ends by switching the panel's canvas off.
    const auto* canvas = element->GetComponent<engine::Canvas>();
    // The panel is no longer visible by its own account here, so a canvas still enabled means the
    // hide is playing.
    return canvas != nullptr && canvas->enabled();
}

void WinPanel::OpenChapterMap() {
    if (ChapterPanel* chapter = UIMainManager::Instance().chapterPanel.Get()) {
        chapter->SetInfo();
        chapter->RandomKey();
    }
}

void WinPanel::SetButtonsShown(bool shown) {
    SetActive(claimBt, shown);
    SetActive(noThankBt, shown);
}
