#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"
#include "engine/routine.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Text;
class UIParticleEffect;
} // namespace engine

// A short celebration once a chapter's boss has fallen, between the win's
// panels and the next chapter's map: a banner naming the chapter, fireworks
// and a fanfare. It leaves by itself after a few seconds, or at a tap.
class ChapterCompletePanel final : public Zelmar::UI::BaseUI {
public:
    // Real time: the celebration runs whatever the game's time scale.
    static constexpr float SHOW_SECONDS = 3.0f;
    // A tap closes it only after this long, so the tap that closed the
    // panel before it does not skip it unseen.
    static constexpr float TAP_AFTER_SECONDS = 0.6f;
    static constexpr std::string_view SOUND = "chapter_complete";

    ChapterCompletePanel();
    ~ChapterCompletePanel() override;

    // Shows the celebration of chapter `chapter` (counted from 1);
    // `lastChapter` when no chapter is left to play.
    void SetInfo(int chapter, bool lastChapter);
    void OnTapToContinue();

    static std::string TitleFor(int chapter);
    static std::string SubtitleFor(int chapter, bool lastChapter);

    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Text> subtitleTxt;
    engine::Ref<engine::Button> tapToContinue;
    std::vector<engine::Ref<engine::UIParticleEffect>> fireWorks;

protected:
    void Start() override;

private:
    engine::Routine CloseAfter(float seconds);
    void Close();

    double shownAt = 0.0;
};
