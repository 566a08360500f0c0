#pragma once

#include "core/singleton.hpp"
#include "engine/object.hpp"

#include "engine/math/vector2.hpp"

#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
} // namespace engine
namespace Zelmar::UI {
class UIPanel;
}
class SettingsPanel;

// The pause menu. In a level, Esc, a controller's Start or the HUD's pause
// button freezes the game (no game time passes: the countdown, the
// spawners and every hazard stand still, the music dims) and offers
// Resume, Settings, Restart level, Back to map and Quit; the same key or
// Resume plays on. On the chapter map, with nothing else open, Esc opens a
// smaller menu with Settings and Quit. Losing the window's focus during a
// level opens the menu, so the player comes back to it rather than to a
// level that runs on by itself. The menu is refused while an end panel, the
// revive offer, another panel or an advertisement is up.
class PauseMenu final : public Zelmar::Core::Singleton<PauseMenu> {
public:
    enum class Mode { Closed, Level, Map };
    // The music's share of its volume under the menu.
    static constexpr float MUSIC_DIM = 0.35f;
    static constexpr const char* GAMEPAD_PAUSE = "<Gamepad>/start";

    PauseMenu();
    ~PauseMenu() override;

    // Opens the menu the moment allows (the level's, or the map's); false
    // when neither may open now.
    bool Open();
    bool OpenInLevel();
    bool OpenOnMap();
    // Closes the menu (and the settings over it) and lets the game run.
    void Resume();
    void OpenSettings();
    // The level ends as if given up, then starts again / the chapter map
    // opens, through the same paths as the lose panel's buttons.
    void RestartLevel();
    void BackToMap();
    // Saves and ends the game, as the quit key does.
    void QuitGame();

    Mode mode() const { return mode_; }
    bool IsOpen() const { return mode_ != Mode::Closed; }
    // Whether the level's / the map's menu could open now.
    bool CanPauseLevel() const;
    bool CanOpenOnMap() const;

    // Bound by the screen builder.
    engine::Ref<Zelmar::UI::UIPanel> menuPanel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::SceneObject> resumeBt;
    // Resume in a level, Close on the map.
    engine::Ref<engine::Text> resumeLabel;
    engine::Ref<engine::SceneObject> settingsBt;
    engine::Ref<engine::SceneObject> restartBt;
    engine::Ref<engine::SceneObject> mapBt;
    engine::Ref<engine::SceneObject> quitBt;
    // The plate under the buttons; it shrinks to the buttons a mode shows.
    engine::Ref<engine::RectTransform> plate;
    engine::Ref<SettingsPanel> settingsPanel;
    // The HUD's pause button, shown while the level's menu may open.
    engine::Ref<engine::SceneObject> pauseButton;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Show(Mode mode);
    void Close();
    // Another panel, the revive offer or an advertisement is up.
    bool SomethingElseOpen(bool onMap) const;
    void OnPauseKey();

    // Lays the buttons of `mode` out from the top, in the places the full
    // menu gives its first buttons.
    void ArrangeButtons(bool level);

    Mode mode_ = Mode::Closed;
    std::vector<engine::Vector2> slots_;
    float fullPlateHeight_ = 0.0f;
};
