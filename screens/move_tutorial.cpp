/*
 * Runs the first-level tutorial as a step counter. EndStep tidies up the current step and starts
 * DelayStartStep, which raises the counter at once, waits, and calls StartStep to show the new
 * hint. StartStep then leaves the step to be ended from outside or, in steps 0 and 2, calls
 * EndStep itself. Start reads the stored progress before anything is shown, and SaveProgress
 * writes it back rounded to a step that can be resumed. Level events hide the hint without moving
 * the counter, and a respawn shows the move or jump hint again.
 */
#include "screens/move_tutorial.hpp"

#include "screens/chapter_panel.hpp"
#include "screens/main_panel.hpp"
#include "screens/tutorial_mask.hpp"
#include "screens/tutorial_text.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/diamond.hpp"
#include "gameplay/end_game_event.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/move_tutorial_link.hpp"
#include "gameplay/respawn_event.hpp"
#include "gameplay/revive_event.hpp"
#include "gameplay/trap.hpp"
#include "gameplay/tutorial_description_data.hpp"
#include "gameplay/win_game_event.hpp"

#include "core/event_manager.hpp"

#include "engine/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <string>

namespace {

// The empty string is static because the function returns a reference, which must outlive the
// call.
const std::string& Caption(int index) {
    static const std::string NONE;
    if (!GameManager::HasInstance() || !GameManager::Instance().tutorialDescriptionData) {
        return NONE;
    }
    return GameManager::Instance().tutorialDescriptionData->GetTutDescription(index);
}

// HasInstance is asked first, so that looking for the panel does not make a manager in a scene
// without one.
MainPanel* Hud() {
    return UIMainManager::HasInstance() ? UIMainManager::Instance().mainPanel.Get() : nullptr;
}

ChapterPanel* ChapterMap() {
    return UIMainManager::HasInstance() ? UIMainManager::Instance().chapterPanel.Get() : nullptr;
}

} // namespace

MoveTutorial::MoveTutorial() = default;
MoveTutorial::~MoveTutorial() = default;

// The callbacks hold a Ref and test it, so a call after the tutorial is gone does nothing, and
// reading the step then gives the completed value.
void MoveTutorial::Init() {
    engine::Ref<MoveTutorial> self(this);
    MoveTutorialLink::Connect([self] { return self ? self->step : MoveTutorialLink::COMPLETE_STEP; },
                              [self] {
                                  if (self) {
                                      self->EndStep();
                                  }
                              },
                              [self](int value) {
                                  if (self) {
                                      self->step = value;
                                  }
                              });
}

// The listeners added here are the ones OnDestroy removes. A new one needs an entry in both
// places, or the bus would call into a destroyed object.
void MoveTutorial::Start() {
    Zelmar::Core::EventManager::Instance().AddListener(this, &MoveTutorial::EndGameHandle);
    Zelmar::Core::EventManager::Instance().AddListener(this, &MoveTutorial::ReviveHandle);
    Zelmar::Core::EventManager::Instance().AddListener(this, &MoveTutorial::WinGameHandle);
    Zelmar::Core::EventManager::Instance().AddListener(this, &MoveTutorial::RespawnHandle);
    StartRoutine(StartRoutineBody());
}

void MoveTutorial::OnDestroy() {
    // The bus outlives the game scene.
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &MoveTutorial::EndGameHandle);
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &MoveTutorial::ReviveHandle);
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &MoveTutorial::WinGameHandle);
    Zelmar::Core::EventManager::Instance().RemoveListener(this, &MoveTutorial::RespawnHandle);
    MoveTutorialLink::Disconnect();
}

void MoveTutorial::HideForLevelEnd() {
    HideCaption();
    HideMask();
}

void MoveTutorial::EndGameHandle(const EndGameEvent& /*record*/) { HideForLevelEnd(); }

void MoveTutorial::ReviveHandle(const ReviveEvent& /*record*/) { HideForLevelEnd(); }

void MoveTutorial::WinGameHandle(const WinGameEvent& /*record*/) { HideForLevelEnd(); }

// HideForLevelEnd left the counter alone, so StartStep can show step 3 or 4 again as it was. Step
// 5 is left out, since running it again would call the trap spawner a second time.
void MoveTutorial::RespawnHandle(const RespawnEvent& /*record*/) {
    constexpr int MOVE_STEP = 3;
    constexpr int JUMP_STEP = 4;
    if (!isComplete && (step == MOVE_STEP || step == JUMP_STEP)) {
        StartStep();
    }
}

engine::Routine MoveTutorial::StartRoutineBody() {
    isComplete = engine::StoredSettings::GetInt(IS_COMPLETE, 0) == 1;
    step = engine::StoredSettings::GetInt(STEP, 0);
    // Set after both reads: from here on EndStep treats an early Play tap as the Play step, and
    // SaveProgress may write.
    progressRead = true;
    co_await engine::Wait::Seconds(START_DELAY);
    if (!isComplete) {
        StartMoveTutorial();
    }
}

void MoveTutorial::StartMoveTutorial() {
    // A resumed step above 0 shows nothing and waits for its trigger.
    if (step <= 0) {
        StartStep();
    }
}

// The way from the Play tap to the move hint takes two of these delays: 0.5 s after step 1, then
// 0.25 s after step 2, which has nothing to show. Step 8 and above give -1, and EndStep stops
// there.
float MoveTutorial::StepDelay(int endedStep) {
    switch (endedStep) {
    case 0: return 0.1f;
    case 1: return 0.5f;
    case 2: return 0.25f;
    case 3: return 0.25f;
    case 4: return 0.5f;
    case 5: return 0.5f;
    case 6: return 0.1f;
    case 7: return 0.1f;
    default: return -1.0f;
    }
}

void MoveTutorial::EndStep() {
    if (isComplete) {
        return;
    }
    if (step == 0 && !playPointedAt && progressRead) {
        // Play was tapped before the highlight came: the tap is the Play
        // step, so the tutorial goes on to the moves in the level instead of
        // waiting there for a Play button that is gone.
        step = 1;
    }
    const float delay = StepDelay(step);
    if (delay < 0.0f) {
        return;
    }
    // Step 3 keeps its hint up, since step 4 puts its own caption and hole in the same widgets.
    // Step 6 stops taking taps because the counter moves to 7 at once: a second tap within the 0.1
    // s delay would otherwise end step 7 before it was seen.
    switch (step) {
    case 1:
        HideMask();
        HideCaption();
        break;
    case 4:
        HideCaption();
        HideMask();
        break;
    case 6:
        SetNextStepTaps(false);
        break;
    default:
        break;
    }
    StartRoutine(DelayStartStep(delay));
}

engine::Routine MoveTutorial::DelayStartStep(float timeDelay) {
    // The new step holds from now, so the input that ends it may come while
    // the highlight is still on its way.
    ++step;
    co_await engine::Wait::RealSeconds(timeDelay);
    StartStep();
}

void MoveTutorial::StartStep() {
    if (isComplete) {
        return;
    }
    switch (step) {
    case 0: {
        playPointedAt = true;
        ShowCaption(0);
        ChapterPanel* chapters = ChapterMap();
        engine::RectTransform* play = chapters != nullptr ? chapters->GetButtonPlay() : nullptr;
        if (play != nullptr && tutMask) {
            tutMask->SetInfoAround(*play, {PLAY_BUTTON_PADDING, PLAY_BUTTON_PADDING}, HIGHLIGHT_ALPHA, true);
        } else {
            engine::Log::Error("MoveTutorial: no Play button to point at");
        }
        // Step 0 ends itself: the counter moves on to 1 while the highlight stays up, and step 1
        // is the one that the Play tap ends.
        EndStep();
        break;
    }
    case 2:
        EndStep();
        break;
    case 3:
    case 4: {
        ShowCaption(step);
        MainPanel* hud = Hud();
        engine::RectTransform* target =
            hud == nullptr ? nullptr : (step == 3 ? hud->GetMoveLayout() : hud->GetJumpBt());
        if (target != nullptr && tutMask) {
            tutMask->SetInfoAround(*target, {0.0f, 0.0f}, HIGHLIGHT_ALPHA, true);
        } else {
            engine::Log::Error("MoveTutorial: no control to point at for step " + std::to_string(step));
        }
        break;
    }
    case 5:
        // The spawner ends this step once the trap stands.
        MapController::Instance().SpawnTrapTutorial();
        break;
    case 6: {
        // The freeze holds through step 7, until the last step sets the scale back to 1.
        engine::Time::timeScale = 0.0f;
        const Trap* trap = MapController::Instance().trapTut.Get();
        const engine::Transform* at = trap != nullptr ? &trap->transform() : nullptr;
        // Lifts the hole by twice the trap's vertical scale: a scale of 1.5 puts it 3 world units
        // above the trap's position.
        const float raise = at != nullptr ? 2.0f * at->localScale().y : 0.0f;
        MaskOnWorldPoint(at, raise, TRAP_HOLE_WIDTH, TRAP_HOLE_HEIGHT);
        SetNextStepTaps(true);
        ShowCaption(6);
        break;
    }
    case 7: {
        SetNextStepTaps(true);
        engine::Time::timeScale = 0.0f;
        MapController& map = MapController::Instance();
        // Spawning comes first, because pointTut is read right after it to place the hole.
        map.SpawnPointTut();
        const Diamond* diamond = map.pointTut.Get();
        MaskOnWorldPoint(diamond != nullptr ? &diamond->transform() : nullptr, 0.0f, DIAMOND_HOLE_SIZE,
                         DIAMOND_HOLE_SIZE);
        ShowCaption(7);
        break;
    }
    case LAST_STEP:
        HideCaption();
        HideMask();
        engine::Time::timeScale = 1.0f;
        if (MainPanel* hud = Hud()) {
            hud->ShowArrowTut(true);
        }
        // From here on EndStep and StartStep return at once, so later jumps, taps and respawns
        // leave the tutorial alone.
        isComplete = true;
        break;
    default:
        // Step 1 keeps the Play button's highlight; later steps are not shown.
        break;
    }
}

void MoveTutorial::SaveProgress() {
    if (!progressRead) {
        return;
    }
    engine::StoredSettings::SetInt(IS_COMPLETE, isComplete ? 1 : 0);
    // Leaving before the trap step starts the tutorial over; leaving during
    // the trap or diamond steps resumes at the jump step, which the next
    // press of Play ends.
    int32_t saved = step;
    // Quitting at step 3 stores 0 and quitting at step 6 stores 4, while 8 and 9 are stored as
    // they are.
    if (step <= 4) {
        saved = 0;
    } else if (step <= 7) {
        saved = 4;
    }
    engine::StoredSettings::SetInt(STEP, saved);
}

void MoveTutorial::OnClickNextStep() { EndStep(); }

void MoveTutorial::ShowCaption(int index) {
    if (tutDes) {
        tutDes->ActiveBg(false);
        tutDes->SetInfo(Caption(index), false);
    }
}

// Taps are switched on the button's image and not by hiding the button, so its object stays active
// between steps.
void MoveTutorial::SetNextStepTaps(bool takesTaps) {
    if (!btNextStep) {
        return;
    }
    if (auto* image = btNextStep->gameObject().GetComponent<engine::Image>()) {
        image->SetRaycastTarget(takesTaps);
    }
}

void MoveTutorial::HideCaption() {
    if (tutDes) {
        tutDes->Hide();
    }
}

void MoveTutorial::HideMask() {
    if (tutMask) {
        tutMask->Hide();
    }
}

void MoveTutorial::MaskOnWorldPoint(const engine::Transform* target, float raise, float width, float height) {
    if (!tutMask) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    // Starts at the middle of the screen, 540 by 960 on a display of 1080 by 1920. With no target
    // or no camera the hole stays there, so the step still shows a mask.
    engine::Vector3 point(static_cast<float>(engine::Screen::width()) * 0.5f,
                          static_cast<float>(engine::Screen::height()) * 0.5f, 0.0f);
    if (target != nullptr && camera != nullptr) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(target->position() + engine::Vector3(0.0f, raise, 0.0f));
        point = {screen.x, screen.y, 0.0f};
    } else {
        engine::Log::Error("MoveTutorial: nothing on screen to point at for step " + std::to_string(step));
    }
    tutMask->SetInfor({width, height}, point, HIGHLIGHT_ALPHA, true);
}
