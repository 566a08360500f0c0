/*
 * Assembles the reward panel's object tree and gives the controller pointers to the pieces it
 * drives later. The root object carries both the panel and the controller; the plate under it
 * holds the title, the picture and the buttons, and each caption or mark hangs under its own
 * button. No click handler is attached here: the controller receives the buttons themselves.
 */
#include "content/level_reward_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/level_reward_controller.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

LevelRewardController& LevelRewardScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("LevelRewardPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& reward = object.AddComponent<LevelRewardController>();
    reward.uiPanel = &uiPanel;

    engine::Image& plate = parts.Picture("RewardPlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    parts.Label("RewardTitle", t, TextKeys::REWARD_TITLE);
    reward.rewardItem = &parts.Picture("RewardItem", t);
    // A child of the picture it hides, so it follows that picture's transform.
    engine::Image& cover = parts.Picture("RewardCover", reward.rewardItem->transform());
    // Fill 1 covers the whole picture; the cover shrinks toward the top and
    // reveals the skin from below.
    cover.SetType(engine::Image::Type::Filled);
    cover.SetFillMethod(engine::Image::FillMethod::Vertical);
    cover.SetFillOrigin(1);
    cover.SetFillAmount(1.0f);
    reward.processUnlockRewardItem = &cover;

    engine::Button& claim = parts.Button("ClaimButton", t);
    parts.Label("ClaimText", claim.transform(), TextKeys::REWARD_CLAIM);
    engine::Image& ads = parts.Picture("ClaimAdsMark", claim.transform());
    // Both marks are built and handed over as objects; nothing here picks between them.
    reward.requireAds = &ads.gameObject();
    engine::Image& free = parts.Picture("ClaimFreeMark", claim.transform());
    reward.noRequireAds = &free.gameObject();
    reward.claimButton = &claim;

    engine::Button& skip = parts.Button("SkipButton", t);
    parts.Label("SkipText", skip.transform(), TextKeys::REWARD_SKIP);
    reward.skipButton = &skip;

    engine::Button& next = parts.Button("ContinueButton", t);
    parts.Label("ContinueText", next.transform(), TextKeys::REWARD_CONTINUE);
    reward.continueButton = &next;

    // Claim or Continue, whichever the reward's state shows; Skip is the way
    // back, and Continue when it is the only button.
    engine::FocusScope::On(object).AddMain(claim).AddMain(next).AddBack(skip).AddBack(next);
    // Inactive only after the focus scope has registered them: no button shows until one is
    // activated for the reward's state.
    claim.gameObject().SetActive(false);
    skip.gameObject().SetActive(false);
    next.gameObject().SetActive(false);
    // Opened by the win panel only.
    uiPanel.startHidden = true;
    return reward;
}
