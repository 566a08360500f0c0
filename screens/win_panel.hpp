#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <string_view>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
class Transform;
class UIParticleEffect;
} // namespace engine

// The panel after a won level: pays the level's coins, multiplied by the part
// of the bar a swinging needle stands over when the player claims (free on
// the first levels of the first chapter, otherwise after a rewarded
// advertisement), or plain after "no thanks". The follow-up panels the win
// earns (progress reward, booster gifts, the celebration of a completed
// chapter) come one at a time once this summary has closed, each after the
// one before it; the fireworks go off once the counted ones are closed, and
// the chapter map comes last.
class WinPanel final : public Zelmar::UI::BaseUI {
public:
    static constexpr int BAR_PARTS = 5;
    // The needle turns this far inside the bar's ends.
    static constexpr float NEEDLE_INSET = 10.0f;
    static constexpr float NEEDLE_SWING_SECONDS = 1.0f;
    static constexpr float COUNT_SECONDS = 0.5f;
    static constexpr float BACK_AFTER_CLAIM_SECONDS = 1.0f;
    static constexpr float BACK_AFTER_NO_THANKS_SECONDS = 0.5f;
    // Follow-up panels a win can hold open before the fireworks.
    static constexpr int FOLLOW_UP_PANELS = 2;
    // The level index after whose win the shield is always given.
    static constexpr int SHIELD_GIFT_LEVEL = 2;

    WinPanel();
    ~WinPanel() override;

    // Opens the panel for a win worth `reward` coins.
    void SetInfo(int reward);
    void Claim();
    void NoThankClick();
    // The multiplier for the needle's part of the bar, 0 when it stands
    // outside the five parts.
    int RatioAtNeedle() const;
    // Applies the multiplier under the needle; nothing when it stands outside
    // the bar.
    void SetBonus();
    void ClaimBonusReward(int ratio);
    // The multiplier of a bar part, 0 for a part outside the bar.
    static int RatioOfPart(int part);
    // A panel is on screen while shown and while it plays its hide.
    static bool IsOnScreen(const Zelmar::UI::BaseUI& panel);

    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::RectTransform> rewardBar;
    engine::Ref<engine::Text> rewardTxt;
    int rewardCount = 0;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::SceneObject> claimBt;
    engine::Ref<engine::SceneObject> noThankBt;
    engine::Ref<engine::SceneObject> iconAds;
    engine::Ref<engine::Text> titleTxt;
    // The Claim label: it moves over to make room for the advertisement
    // icon and sits centred on the button while the icon is hidden.
    engine::Ref<engine::RectTransform> claimTxt;
    float partDistance = 0.0f;
    std::vector<engine::Ref<engine::UIParticleEffect>> fireWorks;
    bool isFireWorkWaiting = false;
    // Follow-up panels still open; each lowers it by one when it closes.
    int queueBeforeFireWork = 0;

    // What this win has still to show after the summary, in order.
    bool IsRewardPending() const { return rewardPending; }
    const std::vector<int>& PendingGifts() const { return giftsPending; }
    // The chapter this win completed (its boss fell), 0 for a plain win.
    int CompletedChapter() const { return completedChapter; }
    // The summary has closed and its follow-ups are being shown.
    bool IsShowingFollowUps() const { return showingFollowUps; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void StartNeedle();
    void StopNeedle();
    void BackToChapter(float seconds);
    engine::Routine BackToChapterAfter(float seconds);
    // Runs on the UI manager: this panel goes inactive once hidden.
    static engine::Routine ShowFollowUps(engine::Ref<WinPanel> self);
    static void OpenChapterMap();
    void SetButtonsShown(bool shown);

    // The coins of this win are on their way: a second press must not pay
    // them again.
    bool isPaying = false;
    bool rewardPending = false;
    std::vector<int> giftsPending;
    int completedChapter = 0;
    bool showingFollowUps = false;
    float claimTextOffset = 0.0f;
    bool claimTextPlaced = false;
};
