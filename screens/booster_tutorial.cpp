/*
 * Leads the player through three steps on the booster panel: the shield slot, the use button and
 * the continue button. BeginTut starts a delayed routine that moves to the next step and shows it
 * with a highlight and, where there is one, a caption. EndStep closes the current step and starts
 * the same routine again, until step 2 marks the tutorial complete and hides the caption and the
 * mask. Completion is read by Init and stored only by SaveProgress, so a caller has to save after
 * the last step.
 */
#include "screens/booster_tutorial.hpp"
#include "screens/booter_selected_panel.hpp"

#include "screens/tutorial_mask.hpp"
#include "screens/tutorial_text.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/tutorial_description_data.hpp"

#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <string>
#include <vector>

namespace {

const std::string& Caption(int index) {
    // The function returns a reference, so the empty answer must outlive the call; hence a static.
    static const std::string NONE;
    if (!GameManager::HasInstance() || !GameManager::Instance().tutorialDescriptionData) {
        return NONE;
    }
    return GameManager::Instance().tutorialDescriptionData->GetBoosterTutDes(index);
}

// The caption of a later step, when the table has one: a table may hold only
// the first step's, and then that one stays up while the highlight moves on.
const std::string* LaterCaption(int index) {
    if (!GameManager::HasInstance() || !GameManager::Instance().tutorialDescriptionData) {
        return nullptr;
    }
    const std::vector<std::string>& captions = GameManager::Instance().tutorialDescriptionData->boosterTutDes;
    // The pointer returned leads into the table itself and holds only while the table is
    // unchanged. With one caption in it, index 1 gives null.
    if (index < 0 || index >= static_cast<int>(captions.size()) || captions[static_cast<std::size_t>(index)].empty()) {
        return nullptr;
    }
    return &captions[static_cast<std::size_t>(index)];
}

} // namespace

BoosterTutorial::BoosterTutorial() = default;
BoosterTutorial::~BoosterTutorial() = default;

void BoosterTutorial::Init() { isComplete = engine::StoredSettings::GetInt(IsCompleteBoosterStep, 0) == 1; }

void BoosterTutorial::BeginTut() {
    // The routine adds one before it shows anything, so -1 makes the first step 0.
    step = -1;
    StartIEStartStep(STEP_DELAY);
}

void BoosterTutorial::StartIEStartStep(float time) { StartRoutine(IEStartStep(time)); }

engine::Routine BoosterTutorial::IEStartStep(float time) {
    // Counted up before the wait: during the delay `step` already names the step that is about to
    // be shown.
    ++step;
    co_await engine::Wait::RealSeconds(time);
    StartStep();
}

void BoosterTutorial::StartStep() {
    // Checked after the delay as well, so a start that was still waiting shows nothing once the
    // tutorial is complete.
    if (isComplete) {
        return;
    }
    switch (step) {
    case 0:
        Highlight(0, SLOT_ALPHA);
        if (tutDes) {
            // The completion flag reaches the movement tutorial, which
            // ignores it once complete.
            tutDes->SetInfo(Caption(0), true);
            tutDes->ActiveBg(false);
        }
        // The button takes taps during step 0 only as far as these steps go: EndStep switches them
        // off again when that step ends.
        SetButtonTaps(true);
        break;
    case 1:
    case 2:
        Highlight(step, BUTTON_ALPHA);
        // The words go with the highlight: "Pick the shield" under a ring
        // on the Use button would point the player back at the slot.
        if (const std::string* caption = LaterCaption(step); caption != nullptr && tutDes) {
            tutDes->SetInfo(*caption, false);
            tutDes->ActiveBg(false);
        }
        break;
    default:
        break;
    }
}

void BoosterTutorial::EndStep() {
    if (isComplete) {
        return;
    }
    switch (step) {
    case 0:
        StartIEStartStep(STEP_DELAY);
        SetButtonTaps(false);
        break;
    case 1:
        StartIEStartStep(STEP_DELAY);
        break;
    case 2:
        // No further routine is started, and from now on both StartStep and EndStep return at
        // once.
        isComplete = true;
        if (tutDes) {
            tutDes->Hide();
        }
        if (tutMask) {
            tutMask->Hide();
        }
        break;
    default:
        break;
    }
}

void BoosterTutorial::SaveProgress() {
    engine::StoredSettings::SetInt(IsCompleteBoosterStep, isComplete ? 1 : 0);
}

engine::RectTransform* BoosterTutorial::Target(int forStep) {
    // Looked up afresh for each highlight. A missing manager or panel, or a step outside 0 to 2,
    // gives null, which Highlight logs.
    if (!UIMainManager::HasInstance()) {
        return nullptr;
    }
    BooterSelectedPanel* panel = UIMainManager::Instance().boosterPanel.Get();
    if (!panel) {
        return nullptr;
    }
    switch (forStep) {
    case 0: return panel->GetShieldBoosterRt();
    case 1: return panel->GetUseButonRt();
    case 2: return panel->GetContinueButtonRt();
    default: return nullptr;
    }
}

void BoosterTutorial::Highlight(int forStep, float alpha) {
    engine::RectTransform* target = Target(forStep);
    if (target == nullptr || !tutMask) {
        engine::Log::Error("BoosterTutorial: nothing on the booster panel to point at for step " +
                           std::to_string(forStep));
        // The mask stays as it was, and StartStep goes on to set the caption all the same.
        return;
    }
    tutMask->SetInfoAround(*target, {0.0f, 0.0f}, alpha, true);
}

void BoosterTutorial::SetButtonTaps(bool takesTaps) {
    if (!button) {
        return;
    }
    button->SetInteractable(takesTaps);
    // The image follows the button, so its picture stops being a tap target too; a button without
    // an image gets only the first switch.
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetRaycastTarget(takesTaps);
    }
}
