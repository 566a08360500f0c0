/*
 * Assembles the chapter celebration from its layout file and fills in the fields of
 * ChapterCompletePanel as the pieces are made. The order of creation is also the drawing order:
 * the full-panel catcher, the banner with its stars and texts, the tap hint, then the fireworks.
 * The panel starts hidden with sample texts in place.
 */
#include "content/chapter_complete_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"
#include "content/win_panel_screen.hpp"

#include "ui/ui_panel.hpp"

#include "engine/particles/particle_settings.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include <string>

namespace {

// The layout gives the first star's place and the spacing, so a different count keeps that star
// where it is and makes the row longer or shorter at its far end.
constexpr int STAR_COUNT = 3;

} // namespace

ChapterCompletePanel& ChapterCompleteScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("ChapterCompletePanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& panel = object.AddComponent<ChapterCompletePanel>();
    panel.uiPanel = &uiPanel;

    // The catcher first, so the banner draws over it.
    engine::Button& tap = parts.Button("CelebrationTap", object.transform(), "TapToContinue");
    panel.tapToContinue = &tap;

    engine::Image& banner = parts.Picture("CelebrationBanner", object.transform());
    engine::Transform& t = banner.transform();
    engine::SceneObject& stars = parts.Part("CelebrationStars", t);
    // The same part serves for each star, moved along by the spacing: a position of -120 and a
    // spacing of 120 put the stars at -120, 0 and 120.
    const UiLayout::Part& star = layout.Get("CelebrationStar");
    for (int i = 0; i < STAR_COUNT; ++i) {
        engine::Image& s = parts.Picture("CelebrationStar", stars.transform(), "CelebrationStar" + std::to_string(i));
        ScreenParts::RectOf(s.gameObject())
            .SetAnchoredPosition({star.position.x + star.spacing * static_cast<float>(i), star.position.y});
    }
    panel.titleTxt = &parts.Label("CelebrationTitle", t);
    // The title and subtitle start with the texts for chapter 1, taken from the panel's own
    // functions so the wording is kept in one place.
    panel.titleTxt->SetText(ChapterCompletePanel::TitleFor(1));
    panel.subtitleTxt = &parts.Label("CelebrationSubtitle", t);
    panel.subtitleTxt->SetText(ChapterCompletePanel::SubtitleFor(1, false));
    parts.Label("CelebrationTapText", object.transform(), TextKeys::GIFT_CONTINUE);

    // Each effect has a layout part of its own for its place, and hangs on the panel rather than
    // the banner. The burst is the one the win panel uses, and the panel keeps the
    // UIParticleEffect, not the ParticleSystem.
    for (std::string_view name : {std::string_view("CelebrationFireWorkLeft"), std::string_view("CelebrationFireWorkTop"),
                                  std::string_view("CelebrationFireWorkRight")}) {
        engine::SceneObject& effect = parts.Part(name, object.transform());
        effect.AddComponent<engine::ParticleSystem>(WinPanelScreen::FireWorkBurst());
        panel.fireWorks.emplace_back(&effect.AddComponent<engine::UIParticleEffect>());
    }
    // "Press Enter to continue" means it: the keys and the controller reach
    // the catcher as a tap does, and so does the way back.
    engine::FocusScope::On(object).AddMain(tap).AddBack(tap);
    // Opened by the win's last follow-up only.
    uiPanel.startHidden = true;
    return panel;
}
