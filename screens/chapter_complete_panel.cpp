/*
 * Fills in the banner, shows it with fireworks and a sound, then closes on a timer or a tap,
 * whichever comes first. Both go through Close, which does nothing once the panel is hidden. Times
 * are unscaled, so a frozen game does not hold it up.
 */
#include "screens/chapter_complete_panel.hpp"

#include "screens/text_keys.hpp"
#include "ui/texts.hpp"

#include "engine/audio/sound_cue.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"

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

std::string ChapterCompletePanel::TitleFor(int chapter) {
    return Zelmar::UI::Texts::Format(TextKeys::CELEBRATION_TITLE, {{"chapter", chapter}});
}

std::string ChapterCompletePanel::SubtitleFor(int chapter, bool lastChapter) {
    // After chapter 2 the line names chapter 3; after the last chapter it uses the all-complete
    // text.
    return lastChapter ? Zelmar::UI::Texts::Get(TextKeys::MAP_ALL_COMPLETE)
                       : Zelmar::UI::Texts::Format(TextKeys::CELEBRATION_NEXT, {{"chapter", chapter + 1}});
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
    // Drops a timer left from an earlier showing. If the banner came up again 2 seconds into the
    // first 3, the old timer would close it after 1.
    StopAllRoutines();
    StartRoutine(CloseAfter(SHOW_SECONDS));
}

void ChapterCompletePanel::OnTapToContinue() {
    // A tap 0.4 seconds after showing is ignored; one at 0.7 closes the panel.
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
