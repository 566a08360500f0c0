/*
 * Runs two one-time hints on the chapter map: which node comes next, and where keys are collected.
 * Init reads the completion flags and hands the steps to ChapterTutorialLink, through which code
 * such as ChapterPanel::KeyLanded starts them without knowing this class. Both hints share one
 * caption and one mask, and HideHighlight clears the two together. Completion is held in memory
 * until SaveProgress writes it.
 */
#include "screens/chapter_tutorial.hpp"

#include "screens/chapter_panel.hpp"
#include "screens/chapter_tutorial_link.hpp"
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

namespace {

const std::string& Caption(int index) {
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no caption data.
    static const std::string NONE;
    if (!GameManager::HasInstance() || !GameManager::Instance().tutorialDescriptionData) {
        return NONE;
    }
    return GameManager::Instance().tutorialDescriptionData->GetChapterTutDes(index);
}

ChapterPanel* ChapterMap() {
    return UIMainManager::HasInstance() ? UIMainManager::Instance().chapterPanel.Get() : nullptr;
}

} // namespace

ChapterTutorial::ChapterTutorial() = default;
ChapterTutorial::~ChapterTutorial() = default;

void ChapterTutorial::Init() {
    // A missing setting reads as 0, so a new player gets both hints.
    isCompleteStepNextRoom = engine::StoredSettings::GetInt(RoomTut, 0) != 0;
    isCompleteStepKey = engine::StoredSettings::GetInt(KeyTut, 0) != 0;
    engine::Ref<ChapterTutorial> self(this);
    // The steps are matched by position: start the node hint, complete it, start the key hint.
    // They test a Ref because the link can call them long after Init.
    ChapterTutorialLink::Connect(ChapterTutorialLink::Steps{
        [self] {
            if (self) {
                self->StartStepNextRoom();
            }
        },
        [self] {
            if (self) {
                self->CompleteRoomTut();
            }
        },
        [self] {
            if (self) {
                self->StartStepKey();
            }
        }});
}

// Takes the steps out of the link so they do not outlast this object.
void ChapterTutorial::OnDestroy() { ChapterTutorialLink::Disconnect(); }

void ChapterTutorial::StartStepNextRoom() {
    if (isStepKeyShowing || isCompleteStepNextRoom) {
        return;
    }
    // A second call restarts the wait; without the stop, two routines would bring up the caption
    // and the highlight twice.
    StopRoutine(nextRoomRoutine);
    nextRoomRoutine = StartRoutine(NextRoomRoutine());
}

// Shows the caption on its own background first, then swaps that background for the mask around
// the node. The map is looked up after both waits, so the highlight uses the node as it is at that
// moment. If there is none, the step stays incomplete and can be started again.
engine::Routine ChapterTutorial::NextRoomRoutine() {
    co_await engine::Wait::Seconds(CAPTION_DELAY);
    if (tutDes) {
        tutDes->SetInfo(Caption(0), false);
        tutDes->ActiveBg(true);
    }
    co_await engine::Wait::Seconds(HIGHLIGHT_DELAY);
    if (tutDes) {
        tutDes->ActiveBg(false);
    }
    ChapterPanel* chapters = ChapterMap();
    engine::RectTransform* node = chapters != nullptr ? chapters->GetStep2Transform() : nullptr;
    if (node != nullptr && tutMask) {
        tutMask->SetInfoAround(*node, {0.0f, 0.0f}, HIGHLIGHT_ALPHA, true);
    } else {
        engine::Log::Error("ChapterTutorial: no level node to point at");
    }
}

void ChapterTutorial::CompleteRoomTut() {
    if (isCompleteStepNextRoom) {
        return;
    }
    // A tap on a node before the highlight is up completes the step too; the
    // highlight must not come up afterwards, or it would cover the map with
    // nothing left to take it down.
    StopRoutine(nextRoomRoutine);
    HideHighlight();
    isCompleteStepNextRoom = true;
}

void ChapterTutorial::StartStepKey() {
    if (isCompleteStepKey) {
        return;
    }
    ChapterPanel* chapters = ChapterMap();
    engine::RectTransform* bag = chapters != nullptr ? chapters->GetKeyBag() : nullptr;
    if (bag == nullptr) {
        // Shown the next time a key lands.
        return;
    }
    if (tutMask) {
        tutMask->SetInfoAround(*bag, {0.0f, 0.0f}, HIGHLIGHT_ALPHA, true);
    }
    if (tutDes) {
        tutDes->SetInfo(Caption(1), false);
        tutDes->ActiveBg(false);
    }
    // The button takes taps from here until CompleteStepKey switches it off, so outside this step
    // it does not catch taps meant for the map.
    SetButtonTaps(true);
}

void ChapterTutorial::CompleteStepKey() {
    HideHighlight();
    SetButtonTaps(false);
    // Makes later landings skip the hint. The flag is stored when SaveProgress runs.
    isCompleteStepKey = true;
}

void ChapterTutorial::SaveProgress() {
    // Written as 1 or 0, which Init reads back with its test against 0.
    engine::StoredSettings::SetInt(RoomTut, isCompleteStepNextRoom ? 1 : 0);
    engine::StoredSettings::SetInt(KeyTut, isCompleteStepKey ? 1 : 0);
}

void ChapterTutorial::SetButtonTaps(bool takesTaps) {
    if (!button) {
        return;
    }
    button->SetInteractable(takesTaps);
    // The picture's raycast target follows the button's state: a disabled button whose picture
    // still caught taps would block what lies beneath it.
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetRaycastTarget(takesTaps);
    }
}

void ChapterTutorial::HideHighlight() {
    if (tutDes) {
        tutDes->Hide();
    }
    if (tutMask) {
        tutMask->Hide();
    }
}
