#pragma once

#include "gameplay/game_settings.hpp"
#include "ui/base_ui.hpp"

#include "engine/object.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Text;
}

// The settings the player can change, one row each, every row worked by
// buttons so a pointer, the keyboard and a controller all reach it: - and
// + for the music and effects volumes, a toggle for mute, full screen,
// reduced motion and the on-screen buttons, and a key button for left,
// right and jump. Pressing a key button waits for the next key: that key
// is bound, Esc (or a controller's back button, or a tap) cancels, and a
// key another action uses is refused with a message. Every change is
// stored and applied at once (GameSettings).
class SettingsPanel final : public Zelmar::UI::BaseUI {
public:
    SettingsPanel();
    ~SettingsPanel() override;

    void Open();
    // Closes the panel (a rebinding in progress is cancelled).
    void Back();

    void StepMusic(int direction);
    void StepEffects(int direction);
    void ToggleMute();
    void ToggleFullScreen();
    void ToggleReducedMotion();
    void ToggleTouchControls();
    void ResetToDefaults();

    // Waits for the key to bind to `action`.
    void BeginRebind(GameSettings::KeyAction action);
    // Hands one control change to the waiting rebinding, as the input
    // capture does: a key press binds (or cancels, for Esc), a gamepad's
    // back or start button cancels, releases are ignored.
    void OnRebindControl(const std::string& controlPath, float value);
    void CancelRebind();
    bool IsRebinding() const { return rebinding_.has_value(); }
    std::optional<GameSettings::KeyAction> rebinding() const { return rebinding_; }
    // The pause key went to the rebinding during this frame (it cancelled
    // it), so the pause menu must not act on it too.
    bool UsedPauseKeyThisFrame() const;

    // Writes every row's value and the message line from the settings.
    void Refresh();
    const std::string& message() const { return message_; }

    // Bound by the screen builder.
    engine::Ref<engine::Text> musicValue;
    engine::Ref<engine::Text> effectsValue;
    engine::Ref<engine::Text> muteValue;
    engine::Ref<engine::Text> fullScreenValue;
    engine::Ref<engine::Text> reducedMotionValue;
    engine::Ref<engine::Text> touchControlsValue;
    engine::Ref<engine::Text> leftKeyValue;
    engine::Ref<engine::Text> rightKeyValue;
    engine::Ref<engine::Text> jumpKeyValue;
    engine::Ref<engine::Text> messageText;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    class KeyCapture;

    void EndRebind();
    void SetMessage(std::string text);

    std::unique_ptr<KeyCapture> capture_;
    std::optional<GameSettings::KeyAction> rebinding_;
    std::string message_;
    int64_t pauseKeyFrame_ = -1;
    uint32_t shownVersion_ = 0;
    bool shownFullScreen_ = false;
};
