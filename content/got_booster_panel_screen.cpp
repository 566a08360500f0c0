/*
 * Assembles the booster-gift panel from named layout parts and wires them into the GotBoosterPanel
 * component that it returns. The glow and the booster pictures are handed over switched off, so
 * whoever shows a gift has to activate the ones it needs.
 */
#include "content/got_booster_panel_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/sun_shine_animation.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

// The layout needs one part per kind, named GiftBooster1 and GiftBooster2.
constexpr int BOOSTER_KINDS = 2;

} // namespace

GotBoosterPanel& GotBoosterPanelScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("GotBoosterPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& gift = object.AddComponent<GotBoosterPanel>();
    gift.uiPanel = &uiPanel;

    engine::Image& glow = parts.Picture("GiftBackdrop", object.transform());
    auto& shine = glow.gameObject().AddComponent<SunShineAnimation>();
    shine.durationRotate = 4.0f;
    shine.durationScale = 1.2f;
    gift.bGReward = &glow.gameObject();
    glow.gameObject().SetActive(false);
    parts.Label("GiftTitle", object.transform(), TextKeys::GIFT_TITLE);
    for (int k = 0; k < BOOSTER_KINDS; ++k) {
        // Part names count from 1 and the list from 0: k = 0 builds "GiftBooster1" and leaves it
        // at listBooster[0].
        engine::Image& picture = parts.Picture("GiftBooster" + std::to_string(k + 1), object.transform());
        gift.listBooster.emplace_back(&picture.gameObject());
        picture.gameObject().SetActive(false);
    }
    engine::Button& tap = parts.Button("TapToContinue", object.transform());
    parts.Label("TapText", tap.transform(), TextKeys::GIFT_CONTINUE);
    gift.tabToContinue = &tap;
    // One button serves as both the main and the back action, so either one continues.
    engine::FocusScope::On(object).AddMain(tap).AddBack(tap);
    uiPanel.startHidden = true;
    return gift;
}
