/*
 * Assembles the revive panel in code: the layout file places and paints each named part, and the
 * component is given its panel and countdown label before it is returned. The button and the back
 * action reach that component through one shared guarded reference, so pressing revives and
 * backing out declines.
 */
#include "content/revive_panel_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

RevivePanel& RevivePanelScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("RevivePanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& revive = object.AddComponent<RevivePanel>();
    revive.uiPanel = &uiPanel;

    engine::Image& plate = parts.Picture("RevivePlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    parts.Label("ReviveTitle", t, TextKeys::REVIVE_TITLE);
    parts.Picture("ReviveHeart", t);
    revive.cdTxt = &parts.Label("ReviveCountText", t);
    revive.cdTxt->SetText("5");

    engine::Button& button = parts.Button("ReviveButton", t);
    parts.Label("ReviveText", button.transform(), TextKeys::REVIVE_REVIVE);
    parts.Picture("ReviveAdsIcon", button.transform());
    // Both handlers copy this reference and test it before calling, so an empty one turns the
    // press into nothing instead of a call on a missing panel.
    const engine::Ref<RevivePanel> self(&revive);
    button.onClick.Add([self] {
        if (self) {
            self->OnClickRevive();
        }
    });
    // Backing out of the offer turns it down, as letting it run out does.
    engine::FocusScope::On(object).AddMain(button).SetBackAction([self] {
        if (self) {
            self->Decline();
        }
    });
    uiPanel.startHidden = true;
    return revive;
}
