#include "content/pause_menu_screen.hpp"

#include "content/screen_parts.hpp"
#include "content/settings_panel_screen.hpp"
#include "content/ui_layout.hpp"

#include "screens/pause_menu.hpp"
#include "screens/settings_panel.hpp"
#include "screens/text_keys.hpp"

#include "ui/ui_panel.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <functional>
#include <string>

PauseMenu& PauseMenuScreen::Build(engine::Transform& parent, engine::Transform* hud) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    // The menu's keeper stays active to hear the pause key; its panel comes
    // and goes.
    engine::SceneObject& holder = parts.Part("PauseMenu", parent);
    auto& menu = holder.AddComponent<PauseMenu>();
    engine::SceneObject& object = parts.Part("PausePanel", holder.transform());
    Zelmar::UI::UIPanel& panel = parts.Panel(object, SORTING_ORDER, true);
    panel.startHidden = true;
    menu.menuPanel = &panel;

    engine::Image& plate = parts.Picture("PausePlate", object.transform(), {}, true);
    engine::Transform& t = plate.transform();
    // The menu writes its title as it opens, for a level or for the map.
    menu.title = &parts.Label("PauseTitle", t);

    const engine::Ref<PauseMenu> self(&menu);
    engine::Text* label = nullptr;
    engine::Button* last = nullptr;
    // White reads on the green button only: the yellow and grey ones take
    // dark labels, as every yellow and grey button does.
    auto button = [&](std::string_view name, std::string_view textKey, std::function<void(PauseMenu&)> press,
                      std::string_view style = "PauseButtonDarkText") {
        engine::Button& b = parts.Button(name, t);
        last = &b;
        label = &parts.Label(style, b.transform(), textKey, std::string(name) + "Text");
        b.onClick.Add([self, press] {
            if (PauseMenu* m = self.Get()) {
                press(*m);
            }
        });
        return engine::Ref<engine::SceneObject>(&b.gameObject());
    };
    // The menu writes this one as it opens (Resume or Close).
    menu.resumeBt = button("ResumeButton", {}, [](PauseMenu& m) { m.Resume(); }, "PauseButtonText");
    menu.resumeLabel = label;
    engine::Button& resume = *last;
    menu.settingsBt = button("SettingsButton", TextKeys::PAUSE_SETTINGS, [](PauseMenu& m) { m.OpenSettings(); });
    menu.restartBt = button("RestartButton", TextKeys::PAUSE_RESTART, [](PauseMenu& m) { m.RestartLevel(); });
    menu.mapBt = button("MapButton", TextKeys::PAUSE_MAP, [](PauseMenu& m) { m.BackToMap(); });
    menu.quitBt = button("QuitButton", TextKeys::PAUSE_QUIT, [](PauseMenu& m) { m.QuitGame(); });
    // Resume (Close on the map) is both the first button and the way back,
    // for the level's menu and the map's alike.
    engine::FocusScope::On(object).AddMain(resume).AddBack(resume);
    menu.plate = &ScreenParts::RectOf(plate.gameObject());

    menu.settingsPanel = &SettingsPanelScreen::Build(holder.transform());

    if (hud != nullptr) {
        engine::Button& pause = parts.Button("HudPauseButton", *hud);
        pause.onClick.Add([self] {
            if (PauseMenu* m = self.Get()) {
                m->OpenInLevel();
            }
        });
        pause.gameObject().SetActive(false);
        menu.pauseButton = &pause.gameObject();
    }
    return menu;
}
