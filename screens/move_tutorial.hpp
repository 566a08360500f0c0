#pragma once

#include "core/singleton.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <cstdint>
#include <string_view>

namespace engine {
class Button;
}
class EndGameEvent;
class RespawnEvent;
class ReviveEvent;
class TutorialMask;
class TutorialText;
class WinGameEvent;

// Walks a first-time player through the first level: press Play, move,
// jump, meet a trap, pick up a diamond. Steps 0 to 8 are shown here; the
// chapter map's Play button, the movement input, the jump button and the
// spawner end them. Step 9 means the tutorial was skipped by playing another
// level. Step delays run on real time, since steps 6 and 7 freeze the game.
//
// The gameplay layer reaches the tutorial through MoveTutorialLink, which
// this connects to when it wakes.
class MoveTutorial final : public Zelmar::Core::Singleton<MoveTutorial> {
public:
    static constexpr std::string_view STEP = "step";
    static constexpr std::string_view IS_COMPLETE = "is_complete";
    static constexpr float START_DELAY = 0.5f;
    static constexpr int LAST_STEP = 8;
    static constexpr float HIGHLIGHT_ALPHA = 200.0f;
    // The Play button's hole is larger than the button by this much, each way.
    static constexpr float PLAY_BUTTON_PADDING = 30.0f;
    static constexpr float TRAP_HOLE_WIDTH = 600.0f;
    static constexpr float TRAP_HOLE_HEIGHT = 300.0f;
    static constexpr float DIAMOND_HOLE_SIZE = 100.0f;

    MoveTutorial();
    ~MoveTutorial() override;

    void Init() override;
    void StartMoveTutorial();
    void StartStep();
    void EndStep();
    engine::Routine DelayStartStep(float timeDelay);
    int GetStep() const { return step; }
    bool IsComplete() const { return isComplete; }
    void SaveProgress();
    // The tap handler of btNextStep.
    void OnClickNextStep();
    // The delay after ending `endedStep` before the next step shows;
    // negative for a step that does not end.
    static float StepDelay(int endedStep);

    engine::Ref<TutorialMask> tutMask;
    engine::Ref<TutorialText> tutDes;
    engine::Ref<engine::Button> btNextStep;
    int32_t step = 0;
    bool isComplete = false;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartRoutineBody();
    void ShowCaption(int index);
    void SetNextStepTaps(bool takesTaps);
    void HideCaption();
    void HideMask();
    void MaskOnWorldPoint(const engine::Transform* target, float raise, float width, float height);
    // The level is over (lost, won, or waiting on the revive offer): the
    // hint goes, so it never lies over the end panels and takes their taps.
    void HideForLevelEnd();
    void EndGameHandle(const EndGameEvent& record);
    void ReviveHandle(const ReviveEvent& record);
    void WinGameHandle(const WinGameEvent& record);
    // Play goes on (a restart or a revive): a step still waiting for its
    // move or jump shows its hint again.
    void RespawnHandle(const RespawnEvent& record);

    // SaveProgress writes only once Start has read the stored progress, so
    // a quit before then keeps what was stored.
    bool progressRead = false;
    // Whether the first step has pointed at Play yet: a Play tap before it
    // (in the start delay) already did what the first two steps ask.
    bool playPointedAt = false;
};
