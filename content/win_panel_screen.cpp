/*
 * Builds the win panel's tree from its layout file and stores each piece in the WinPanel component
 * that runs it. The plate carries the title, stars, reward, multiplier bar and buttons. The two
 * fireworks sit on a separate canvas beside the panel and share one set of particle settings.
 */
#include "content/win_panel_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "ui/ui_panel.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_effect.hpp"

#include <string>

namespace {

constexpr int STAR_COUNT = 3;

} // namespace

// One bright burst of gold and cyan sparks, in real time so a frozen game
// does not hold it.
engine::ParticleSettings WinPanelScreen::FireWorkBurst() {
    engine::ParticleSettings s;
    s.duration = 1.0f;
    s.looping = false;
    // Building the effect sets nothing off; it has to be started. With no looping and a steady
    // rate of 0, the burst is the only source of sparks.
    s.playOnAwake = false;
    s.useUnscaledTime = true;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 40, 2, 0.35f}};
    s.startLifetime = {0.6f, 1.1f};
    s.startSpeed = {250.0f, 520.0f};
    s.startSize = {14.0f, 26.0f};
    s.startColorMin = engine::Color{1.0f, 0.78f, 0.23f, 1.0f};
    s.startColorMax = engine::Color{0.35f, 0.9f, 1.0f, 1.0f};
    s.gravityModifier = 30.0f;
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 10.0f;
    // Sparks shrink to 0.3 of their size, a 26 one to 7.8, while their alpha falls to 0, so they
    // fade away instead of vanishing at once.
    s.endSizeMultiplier = 0.3f;
    s.endAlphaMultiplier = 0.0f;
    return s;
}

WinPanel& WinPanelScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("WinPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& win = object.AddComponent<WinPanel>();
    win.uiPanel = &uiPanel;

    // The plate catches touches, so a tap between the buttons stops here.
    engine::Image& plate = parts.Picture("WinPlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    win.titleTxt = &parts.Label("WinTitle", t, TextKeys::WIN_TITLE);
    engine::SceneObject& stars = parts.Part("WinStars", t);
    // One entry serves all the stars: `spacing` steps each to the right of the one before, so
    // position x -90 and spacing 90 give -90, 0 and 90.
    const UiLayout::Part& star = layout.Get("WinStar");
    for (int i = 0; i < STAR_COUNT; ++i) {
        engine::Image& s = parts.Picture("WinStar", stars.transform(), "WinStar" + std::to_string(i));
        ScreenParts::RectOf(s.gameObject())
            .SetAnchoredPosition({star.position.x + star.spacing * static_cast<float>(i), star.position.y});
    }
    parts.Picture("RewardCoinIcon", t);
    win.rewardTxt = &parts.Label("RewardText", t);
    // The label was made without a text key, so its number is written directly.
    win.rewardTxt->SetText("0");

    engine::Image& bar = parts.Picture("RewardBar", t);
    win.rewardBar = &ScreenParts::RectOf(bar.gameObject());
    // Both markers and the needle are children of the bar, so their local positions can be
    // compared directly and stay right when the bar is moved.
    win.start = &parts.Part("BarStart", bar.transform()).transform();
    win.end = &parts.Part("BarEnd", bar.transform()).transform();
    win.arrow = &parts.Picture("Needle", bar.transform()).transform();

    engine::Button& claim = parts.Button("ClaimButton", t);
    // The field takes the label's rect, not its Text, whereas `titleTxt` and `rewardTxt` take the
    // Text.
    win.claimTxt = &ScreenParts::RectOf(parts.Label("ClaimText", claim.transform(), TextKeys::WIN_CLAIM).gameObject());
    win.iconAds = &parts.Picture("ClaimAdsIcon", claim.transform()).gameObject();
    win.claimBt = &claim.gameObject();
    engine::Button& noThanks = parts.Button("NoThanksButton", t);
    parts.Label("NoThanksText", noThanks.transform(), TextKeys::WIN_NO_THANKS);
    win.noThankBt = &noThanks.gameObject();
    // Set up once both buttons exist: claim is the main choice, and "no thanks" is the one for
    // going back.
    engine::FocusScope::On(object).AddMain(claim).AddBack(noThanks);

    // A child of `parent`, not of the panel, so hiding the panel does not hide the fireworks.
    engine::SceneObject& overlay = parts.Part("WinFireWorks", parent);
    auto& overlayCanvas = overlay.AddComponent<engine::Canvas>();
    overlayCanvas.SetOverrideSorting(true);
    overlayCanvas.SetSortingOrder(FIREWORKS_SORTING_ORDER);
    for (std::string_view name : {std::string_view("FireWorkLeft"), std::string_view("FireWorkRight")}) {
        engine::SceneObject& effect = parts.Part(name, overlay.transform());
        effect.AddComponent<engine::ParticleSystem>(FireWorkBurst());
        win.fireWorks.emplace_back(&effect.AddComponent<engine::UIParticleEffect>());
    }
    // Opened by the end of the exit flight only.
    uiPanel.startHidden = true;
    return win;
}
