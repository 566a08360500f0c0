/*
 * Builds the settings panel as a tree of objects placed by a layout file and connects its buttons
 * to methods of the panel component. Build loads the layout, creates the hidden panel and its
 * plate, then lets a short-lived helper add one row per setting. Each row call returns the text
 * that shows the setting's value, and Build stores its address in the panel's matching field.
 * Presses travel from a button through a weak-checked reference to the panel. The focus order and
 * the first refresh come last, since both need the finished rows.
 */
#include "content/settings_panel_screen.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/settings_panel.hpp"
#include "screens/text_keys.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <functional>
#include <string>

namespace {

using Press = std::function<void(SettingsPanel&)>;

// Lives only while Build runs. It carries what successive rows share: how many were placed so far
// and which button came first. The button handlers must therefore hold nothing that points back
// into it.
class Rows final {
public:
    Rows(const ScreenParts& parts, engine::Transform& plate, SettingsPanel& panel)
        : parts_(parts), plate_(plate), self_(&panel) {}

    // A volume: its name, - and + buttons around the value.
    engine::Text& Stepper(std::string_view label, const std::string& name, Press lower, Press raise) {
        // The name is the stem of each object in the row: "Music" gives MusicRow, MusicLabel,
        // MusicLower, MusicValue and MusicRaise, and Bind adds MusicLowerText and MusicRaiseText.
        // Two rows with the same stem would get the same object names.
        engine::Transform& row = Row(label, name);
        engine::Button& down = parts_.Button("StepDownButton", row, name + "Lower");
        NoteFirst(down);
        Bind(down, TextKeys::SETTINGS_LOWER, std::move(lower));
        engine::Text& value = parts_.Label("StepValue", row, {}, name + "Value");
        Bind(parts_.Button("StepUpButton", row, name + "Raise"), TextKeys::SETTINGS_RAISE, std::move(raise));
        return value;
    }

    // A toggle or a key: its name and one button showing the value.
    engine::Text& Choice(std::string_view label, const std::string& name, Press press) {
        engine::Transform& row = Row(label, name);
        engine::Button& button = parts_.Button("ValueButton", row, name + "Button");
        NoteFirst(button);
        // The label on the button is itself the value display, so Bind's result is handed back for
        // the panel to rewrite.
        return Bind(button, {}, std::move(press), "ValueText");
    }

    // Adds the caption and the click handler in one go. The label part can be chosen because the
    // step, value and footer buttons use different layout entries.
    engine::Text& Bind(engine::Button& button, std::string_view textKey, Press press,
                       std::string_view labelPart = "StepText") {
        engine::Text& label = parts_.Label(labelPart, button.transform(), textKey, button.gameObject().name + "Text");
        // A local copy is captured in place of `this`, because the handler outlives this helper.
        // If the panel is gone by the time of a press, Get gives null and the press does nothing.
        const engine::Ref<SettingsPanel> self = self_;
        button.onClick.Add([self, press] {
            if (SettingsPanel* p = self.Get()) {
                press(*p);
            }
        });
        return label;
    }

    // The first row's first button.
    engine::Button* first() const { return first_; }

private:
    // Only the first call has an effect, so the button that is kept depends on the order in which
    // rows are added.
    void NoteFirst(engine::Button& button) {
        if (first_ == nullptr) {
            first_ = &button;
        }
    }

    engine::Transform& Row(std::string_view label, const std::string& name) {
        const UiLayout::Part& row = parts_.layout().Get("SettingRow");
        engine::SceneObject& object = parts_.Part("SettingRow", plate_, name + "Row");
        // Rows go downwards from the layout's position by its spacing, and x stays the same. With
        // y 100 and spacing 40, the first row stands at 100, the second at 60 and the third at 20.
        // The counter rises with each row, so calls must come in display order.
        ScreenParts::RectOf(object).SetAnchoredPosition(
            {row.position.x, row.position.y - row.spacing * static_cast<float>(count_++)});
        engine::Text& text = parts_.Label("SettingLabel", object.transform(), label, name + "Label");
        text.SetAlignment(engine::TextAnchor::MiddleLeft);
        return object.transform();
    }

    const ScreenParts& parts_;
    engine::Transform& plate_;
    engine::Ref<SettingsPanel> self_;
    int count_ = 0;
    engine::Button* first_ = nullptr;
};

} // namespace

SettingsPanel& SettingsPanelScreen::Build(engine::Transform& parent) {
    // The layout, the parts and the rows refer to one another down to the end of Build, so they
    // are declared in the order they depend on each other.
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("SettingsPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    uiPanel.startHidden = true;
    auto& panel = object.AddComponent<SettingsPanel>();
    panel.uiPanel = &uiPanel;

    engine::Image& plate = parts.Picture("SettingsPlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    parts.Label("SettingsTitle", t, TextKeys::SETTINGS_TITLE);

    using Action = GameSettings::KeyAction;
    Rows rows(parts, t, panel);
    // The order of these calls is the order on screen from top to bottom, and the first one also
    // supplies the button where the focus starts. Moving a row changes both.
    panel.musicValue = &rows.Stepper(TextKeys::SETTINGS_MUSIC, "Music", [](SettingsPanel& p) { p.StepMusic(-1); },
                                     [](SettingsPanel& p) { p.StepMusic(1); });
    panel.effectsValue = &rows.Stepper(TextKeys::SETTINGS_EFFECTS, "Effects", [](SettingsPanel& p) { p.StepEffects(-1); },
                                       [](SettingsPanel& p) { p.StepEffects(1); });
    panel.muteValue = &rows.Choice(TextKeys::SETTINGS_MUTE, "Mute", [](SettingsPanel& p) { p.ToggleMute(); });
    panel.fullScreenValue = &rows.Choice(TextKeys::SETTINGS_FULL_SCREEN, "FullScreen", [](SettingsPanel& p) { p.ToggleFullScreen(); });
    panel.reducedMotionValue =
        &rows.Choice(TextKeys::SETTINGS_REDUCED_MOTION, "ReducedMotion", [](SettingsPanel& p) { p.ToggleReducedMotion(); });
    panel.touchControlsValue =
        &rows.Choice(TextKeys::SETTINGS_TOUCH_CONTROLS, "TouchControls", [](SettingsPanel& p) { p.ToggleTouchControls(); });
    // The three key rows share one method and differ only in the action they pass.
    panel.leftKeyValue = &rows.Choice(TextKeys::SETTINGS_LEFT, "LeftKey", [](SettingsPanel& p) { p.BeginRebind(Action::Left); });
    panel.rightKeyValue = &rows.Choice(TextKeys::SETTINGS_RIGHT, "RightKey", [](SettingsPanel& p) { p.BeginRebind(Action::Right); });
    panel.jumpKeyValue = &rows.Choice(TextKeys::SETTINGS_JUMP, "JumpKey", [](SettingsPanel& p) { p.BeginRebind(Action::Jump); });
    panel.messageText = &parts.Label("SettingsMessage", t);

    engine::Button& defaults = parts.Button("DefaultsButton", t);
    // Bind is used directly here, so these two buttons take no row position and cannot become the
    // first button.
    rows.Bind(defaults, TextKeys::SETTINGS_DEFAULTS, [](SettingsPanel& p) { p.ResetToDefaults(); }, "DefaultsText");
    engine::Button& back = parts.Button("SettingsBackButton", t);
    rows.Bind(back, TextKeys::SETTINGS_BACK, [](SettingsPanel& p) { p.Back(); }, "SettingsBackText");
    // The keys start on the first row; Esc or east is Back.
    engine::FocusScope& scope = engine::FocusScope::On(object);
    if (engine::Button* first = rows.first()) {
        scope.AddMain(*first);
    }
    scope.AddBack(back);
    // Comes after every value field and the message text have been set, so the refresh finds all
    // its labels in place.
    panel.Refresh();
    return panel;
}
