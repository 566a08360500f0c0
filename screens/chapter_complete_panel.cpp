#include "screens/chapter_complete_panel.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"

namespace {

// On-screen texts of the celebration; "{0}" is the chapter's number.
constexpr std::string_view TITLE_TEXT = "Chapter {0} complete!";
constexpr std::string_view NEXT_CHAPTER_TEXT = "Chapter {0} is open";
constexpr std::string_view ALL_COMPLETE_TEXT = "Every chapter complete!";

std::string Format(std::string_view pattern, int number) {
    std::string text(pattern);
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, std::to_string(number));
    }
    return text;
}

} // namespace

ChapterCompletePanel::ChapterCompletePanel() = default;
ChapterCompletePanel::~ChapterCompletePanel() = default;

void ChapterCompletePanel::Start() {
    if (tapToContinue) {
        const engine::Ref<ChapterCompletePanel> self(this);
        tapToContinue->onClick.Add([self] {
            if (self) {
                self->OnTapToContinue();
            }
        });
    }
}

std::string ChapterCompletePanel::TitleFor(int chapter) { return Format(TITLE_TEXT, chapter); }

std::string ChapterCompletePanel::SubtitleFor(int chapter, bool lastChapter) {
    return lastChapter ? std::string(ALL_COMPLETE_TEXT) : Format(NEXT_CHAPTER_TEXT, chapter + 1);
}

void ChapterCompletePanel::SetInfo(int chapter, bool lastChapter) {
    if (titleTxt) {
        titleTxt->SetText(TitleFor(chapter));
    }
    if (subtitleTxt) {
        subtitleTxt->SetText(SubtitleFor(chapter, lastChapter));
    }
    Show();
    shownAt = engine::Time::unscaledTime;
    for (const engine::Ref<engine::UIParticleEffect>& effect : fireWorks) {
        if (effect) {
            effect->Play();
        }
    }
    engine::SoundCue::Raise(SOUND);
    StopAllRoutines();
    StartRoutine(CloseAfter(SHOW_SECONDS));
}

void ChapterCompletePanel::OnTapToContinue() {
    if (!IsVisible() || engine::Time::unscaledTime - shownAt < TAP_AFTER_SECONDS) {
        return;
    }
    Close();
}

engine::Routine ChapterCompletePanel::CloseAfter(float seconds) {
    co_await engine::Wait::RealSeconds(seconds);
    Close();
}

void ChapterCompletePanel::Close() {
    if (IsVisible()) {
        Hide();
    }
}
