#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The player's own settings: music and effects volumes, mute, full screen,
// reduced motion, whether the on-screen buttons show on a desktop, and the
// keys for left, right and jump. They live in the stored settings beside
// the progress and take effect as soon as they change: the sound and the
// screen are set here, the rest is read by whoever it concerns (the
// character's input, the HUD, the effects), which compares version() to
// notice a change.
class GameSettings final {
public:
    enum class KeyAction { Left = 0, Right = 1, Jump = 2 };
    static constexpr int KEY_ACTION_COUNT = 3;
    enum class RebindResult { Done, Taken, NotAKey };

    // Stored keys.
    static constexpr std::string_view MUSIC_VOLUME_KEY = "music_volume";
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "effects_volume";
    static constexpr std::string_view MUTE_KEY = "mute_all";
    static constexpr std::string_view FULL_SCREEN_KEY = "full_screen";
    static constexpr std::string_view REDUCED_MOTION_KEY = "reduced_motion";
    static constexpr std::string_view TOUCH_CONTROLS_KEY = "show_touch_controls";
    static constexpr std::string_view KEY_LEFT_KEY = "key_left";
    static constexpr std::string_view KEY_RIGHT_KEY = "key_right";
    static constexpr std::string_view KEY_JUMP_KEY = "key_jump";

    // Volumes are whole percentages moved in steps of VOLUME_STEP.
    static constexpr int MAX_VOLUME = 100;
    static constexpr int VOLUME_STEP = 10;
    static constexpr std::string_view DEFAULT_LEFT = "<Keyboard>/a";
    static constexpr std::string_view DEFAULT_RIGHT = "<Keyboard>/d";
    static constexpr std::string_view DEFAULT_JUMP = "<Keyboard>/space";
    // Opens and closes the pause menu and cancels a rebinding; never bound.
    static constexpr std::string_view PAUSE_KEY = "<Keyboard>/escape";
    // The names under which texts find the bound keys' names ({jump}).
    static constexpr std::string_view LEFT_VALUE = "left";
    static constexpr std::string_view RIGHT_VALUE = "right";
    static constexpr std::string_view JUMP_VALUE = "jump";
    // The text keys of the actions' names, and of a key with no name.
    static constexpr std::string_view LEFT_NAME_KEY = "settings.left";
    static constexpr std::string_view RIGHT_NAME_KEY = "settings.right";
    static constexpr std::string_view JUMP_NAME_KEY = "settings.jump";
    static constexpr std::string_view UNKNOWN_KEY_NAME_KEY = "settings.unknown_key";

    static GameSettings& Instance();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // Reads every setting from the stored settings (a missing or unusable
    // value takes its default, with an error line for an unusable one) and
    // applies them.
    void Load();
    // Sets the sound from the settings as they are (the screen follows the
    // full-screen setting when it is read or set).
    void Apply() const;
    // Every setting back to its default, stored and applied.
    void ResetToDefaults();

    int musicVolume() const { return musicVolume_; }
    int effectsVolume() const { return effectsVolume_; }
    bool muted() const { return muted_; }
    bool fullScreen() const { return fullScreen_; }
    bool reducedMotion() const { return reducedMotion_; }
    bool showTouchControls() const { return showTouchControls_; }
    // Clamped to 0..MAX_VOLUME.
    void SetMusicVolume(int percent);
    void SetEffectsVolume(int percent);
    void SetMuted(bool muted);
    void SetFullScreen(bool fullScreen);
    void SetReducedMotion(bool reduced);
    void SetShowTouchControls(bool show);

    // The control path of the key bound to `action` ("<Keyboard>/a").
    const std::string& Key(KeyAction action) const { return keys_[static_cast<size_t>(action)]; }
    // Binds `controlPath` to `action`. A path that names no keyboard key, or
    // the pause key, is NotAKey; a key another action already answers to
    // (its bound key, or one of the arrows it always has) is Taken, and
    // `takenBy` names that action. Either way nothing changes.
    RebindResult Rebind(KeyAction action, std::string_view controlPath, KeyAction* takenBy = nullptr);
    // The arrow key each action always has beside its bindable one.
    static std::string_view FixedKey(KeyAction action);
    // How a key is written for the player: "A", "Space", "Left arrow".
    static std::string KeyName(std::string_view controlPath);
    // The action's name as the settings panel writes it ("Jump").
    static std::string ActionName(KeyAction action);

    // Bumped by every change.
    uint32_t version() const { return version_; }

private:
    GameSettings();
    void Changed();
    void PublishKeyNames() const;
    void StoreInt(std::string_view key, int value);

    int musicVolume_ = MAX_VOLUME;
    int effectsVolume_ = MAX_VOLUME;
    bool muted_ = false;
    bool fullScreen_ = false;
    bool reducedMotion_ = false;
    bool showTouchControls_ = true;
    std::array<std::string, KEY_ACTION_COUNT> keys_;
    uint32_t version_ = 0;
};
