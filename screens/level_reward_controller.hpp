#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
} // namespace engine
struct RawStageProgressReward;

// The progress-reward panel after a win: a cover over the next reward
// skin's picture shrinks by this win's share; once it is gone the player
// claims the skin (for some rewards after a rewarded advertisement) or
// skips it, otherwise continues. Every way out lowers the win panel's count
// of follow-up panels still open.
class LevelRewardController final : public Zelmar::UI::BaseUI {
public:
    // The cover shrinks by a third of the picture per second of game time.
    static constexpr float COVER_SECONDS_PER_PICTURE = 3.0f;
    // Real time from the cover's stop to the continue or claim button.
    static constexpr float BUTTON_DELAY = 0.25f;
    // Real time from the cover's stop to the skip button.
    static constexpr float SKIP_DELAY = 1.0f;

    LevelRewardController();
    ~LevelRewardController() override;

    // Opens the panel for the reward now being filled.
    void SetInfos();
    void OnClaimClicked();
    void OnSkipClicked();
    void OnContinueClicked();

    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::SceneObject> requireAds;
    engine::Ref<engine::SceneObject> noRequireAds;
    engine::Ref<engine::Image> rewardItem;
    engine::Ref<engine::Image> processUnlockRewardItem;
    bool isUpProcess = false;
    float upToProcessValue = 0.0f;
    bool isRequireAds = false;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    // The reward row being filled, or nullptr (with an error line).
    const RawStageProgressReward* CurrentRow() const;
    void StopCover();
    void GrantReward();
    // Hides the panel and tells the win panel one follow-up is closed.
    void Close(bool resetCover);
    void ShowButton(const engine::Ref<engine::Button>& button, bool show);
};
