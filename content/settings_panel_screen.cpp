#include "content/settings_panel_screen.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/settings_panel.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <functional>
#include <string>

namespace {

constexpr const char* TITLE_TEXT = "Settings";
constexpr const char* MUSIC_TEXT = "Music";
constexpr const char* EFFECTS_TEXT = "Effects";
constexpr const char* MUTE_TEXT = "Mute all";
constexpr const char* FULL_SCREEN_TEXT = "Full screen";
constexpr const char* REDUCED_MOTION_TEXT = "Reduced motion";
constexpr const char* TOUCH_CONTROLS_TEXT = "On-screen buttons";
constexpr const char* LEFT_TEXT = "Left";
constexpr const char* RIGHT_TEXT = "Right";
constexpr const char* JUMP_TEXT = "Jump";
constexpr const char* LOWER_TEXT = "-";
constexpr const char* RAISE_TEXT = "+";
constexpr const char* DEFAULTS_TEXT = "Reset to defaults";
constexpr const char* BACK_TEXT = "Back";

using Press = std::function<void(SettingsPanel&)>;

class Rows final {
public:
    Rows(const ScreenParts& parts, engine::Transform& plate, SettingsPanel& panel)
        : parts_(parts), plate_(plate), self_(&panel) {}

    // A volume: its name, - and + buttons around the value.
    engine::Text& Stepper(const char* label, const std::string& name, Press lower, Press raise) {
        engine::Transform& row = Row(label, name);
        Bind(parts_.Button("StepDownButton", row, name + "Lower"), LOWER_TEXT, std::move(lower));
        engine::Text& value = parts_.Label("StepValue", row, {}, name + "Value");
        Bind(parts_.Button("StepUpButton", row, name + "Raise"), RAISE_TEXT, std::move(raise));
        return value;
    }

    // A toggle or a key: its name and one button showing the value.
    engine::Text& Choice(const char* label, const std::string& name, Press press) {
        engine::Transform& row = Row(label, name);
        engine::Button& button = parts_.Button("ValueButton", row, name + "Button");
        return Bind(button, {}, std::move(press), "ValueText");
    }

    engine::Text& Bind(engine::Button& button, const char* text, Press press, std::string_view labelPart = "StepText") {
        engine::Text& label =
            parts_.Label(labelPart, button.transform(), text != nullptr ? text : "", button.gameObject().name + "Text");
        const engine::Ref<SettingsPanel> self = self_;
        button.onClick.Add([self, press] {
            if (SettingsPanel* p = self.Get()) {
                press(*p);
            }
        });
        return label;
    }

private:
    engine::Transform& Row(const char* label, const std::string& name) {
        const UiLayout::Part& row = parts_.layout().Get("SettingRow");
        engine::SceneObject& object = parts_.Part("SettingRow", plate_, name + "Row");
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
};

} // namespace

SettingsPanel& SettingsPanelScreen::Build(engine::Transform& parent) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("SettingsPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, true);
    uiPanel.startHidden = true;
    auto& panel = object.AddComponent<SettingsPanel>();
    panel.uiPanel = &uiPanel;

    engine::Image& plate = parts.Picture("SettingsPlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    parts.Label("SettingsTitle", t, TITLE_TEXT);

    using Action = GameSettings::KeyAction;
    Rows rows(parts, t, panel);
    panel.musicValue = &rows.Stepper(MUSIC_TEXT, "Music", [](SettingsPanel& p) { p.StepMusic(-1); },
                                     [](SettingsPanel& p) { p.StepMusic(1); });
    panel.effectsValue = &rows.Stepper(EFFECTS_TEXT, "Effects", [](SettingsPanel& p) { p.StepEffects(-1); },
                                       [](SettingsPanel& p) { p.StepEffects(1); });
    panel.muteValue = &rows.Choice(MUTE_TEXT, "Mute", [](SettingsPanel& p) { p.ToggleMute(); });
    panel.fullScreenValue = &rows.Choice(FULL_SCREEN_TEXT, "FullScreen", [](SettingsPanel& p) { p.ToggleFullScreen(); });
    panel.reducedMotionValue =
        &rows.Choice(REDUCED_MOTION_TEXT, "ReducedMotion", [](SettingsPanel& p) { p.ToggleReducedMotion(); });
    panel.touchControlsValue =
        &rows.Choice(TOUCH_CONTROLS_TEXT, "TouchControls", [](SettingsPanel& p) { p.ToggleTouchControls(); });
    panel.leftKeyValue = &rows.Choice(LEFT_TEXT, "LeftKey", [](SettingsPanel& p) { p.BeginRebind(Action::Left); });
    panel.rightKeyValue = &rows.Choice(RIGHT_TEXT, "RightKey", [](SettingsPanel& p) { p.BeginRebind(Action::Right); });
    panel.jumpKeyValue = &rows.Choice(JUMP_TEXT, "JumpKey", [](SettingsPanel& p) { p.BeginRebind(Action::Jump); });
    panel.messageText = &parts.Label("SettingsMessage", t);

    engine::Button& defaults = parts.Button("DefaultsButton", t);
    rows.Bind(defaults, DEFAULTS_TEXT, [](SettingsPanel& p) { p.ResetToDefaults(); }, "DefaultsText");
    engine::Button& back = parts.Button("SettingsBackButton", t);
    rows.Bind(back, BACK_TEXT, [](SettingsPanel& p) { p.Back(); }, "SettingsBackText");
    panel.Refresh();
    return panel;
}
