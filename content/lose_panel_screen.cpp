/*
 * Assembles the lose panel's object tree and connects its two buttons to the LosePanel component
 * on the root object. The component also receives the panel and the count label, which it needs
 * after this call has returned.
 */
#include "content/lose_panel_screen.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

LosePanel& LosePanelScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("LosePanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    auto& lose = object.AddComponent<LosePanel>();
    lose.uiPanel = &uiPanel;

    engine::Image& plate = parts.Picture("LosePlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    parts.Label("LoseTitle", t, TextKeys::LOSE_TITLE);
    parts.Picture("LoseCoinIcon", t);
    lose.countTxt = &parts.Label("LoseCountText", t);
    // A starting figure, so the label is not blank before a count is written.
    lose.countTxt->SetText("0");

    // The click handlers outlive this call, so they hold a Ref and test it at each press: once the
    // panel is gone, a press does nothing.
    const engine::Ref<LosePanel> self(&lose);
    engine::Button& restart = parts.Button("RestartButton", t);
    parts.Label("RestartText", restart.transform(), TextKeys::LOSE_TRY_AGAIN);
    restart.onClick.Add([self] {
        if (self) {
            self->Restart();
        }
    });
    engine::Button& home = parts.Button("HomeButton", t);
    parts.Label("HomeText", home.transform(), TextKeys::LOSE_HOME);
    home.onClick.Add([self] {
        if (self) {
            self->BackToHome();
        }
    });
    engine::FocusScope::On(object).AddMain(restart).AddBack(home);
    uiPanel.startHidden = true;
    return lose;
}
