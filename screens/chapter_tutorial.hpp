#pragma once

#include "core/singleton.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <string_view>

namespace engine {
class Button;
}
class TutorialMask;
class TutorialText;

// Points at the chapter map twice, once each: the next level node after the
// first win, and the boss node's key bag when the first key lands in it.
// The chapter map reaches it through ChapterTutorialLink, which this
// connects to when it wakes.
class ChapterTutorial final : public Zelmar::Core::Singleton<ChapterTutorial> {
public:
    static constexpr std::string_view RoomTut = "room_tut";
    static constexpr std::string_view KeyTut = "key_tut";
    static constexpr float CAPTION_DELAY = 0.25f;
    static constexpr float HIGHLIGHT_DELAY = 1.5f;
    static constexpr float HIGHLIGHT_ALPHA = 200.0f;

    ChapterTutorial();
    ~ChapterTutorial() override;

    void Init() override;
    void StartStepNextRoom();
    void CompleteRoomTut();
    void StartStepKey();
    void CompleteStepKey();
    void SaveProgress();

    bool isCompleteStepNextRoom = false;
    bool isCompleteStepKey = false;
    bool isStepKeyShowing = false; // set only by the scene
    engine::Ref<TutorialMask> tutMask;
    engine::Ref<TutorialText> tutDes;
    engine::Ref<engine::Button> button;

protected:
    void OnDestroy() override;

private:
    engine::Routine NextRoomRoutine();
    void SetButtonTaps(bool takesTaps);
    void HideHighlight();

    engine::RoutineHandle nextRoomRoutine;
};
