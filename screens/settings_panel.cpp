/*
 * Applies the player's choices to GameSettings and shows the stored result. Each volume or toggle
 * method writes one setting and then calls Refresh, which rewrites the rows from the settings
 * rather than from the button pressed. Rebinding a key is a wait held in rebinding_: BeginRebind
 * sets it and captures the input, KeyCapture passes each control change to OnRebindControl, and
 * EndRebind clears it and releases the capture. Update redraws when the settings or the window
 * change by another route.
 */
#include "screens/settings_panel.hpp"

#include "screens/text_keys.hpp"

#include "ui/texts.hpp"

#include "engine/input/control_path.hpp"
#include "engine/input/input_capture.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

// Skips unbound texts and unchanged values, so Refresh can rewrite every row after any change
// without setting texts that already match.
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) {
        text->SetText(value);
    }
}

std::string OnOff(bool on) { return Zelmar::UI::Texts::Get(on ? TextKeys::SETTINGS_ON : TextKeys::SETTINGS_OFF); }

} // namespace

// Takes every input change while a key button waits for its key, so the
// key pressed binds and reaches nothing else (not the menu, not the
// character).
class SettingsPanel::KeyCapture final : public engine::InputCapture {
public:
    explicit KeyCapture(SettingsPanel& panel) : panel_(panel) {}

    void OnCapturedPointer(const engine::PointerEvent& e) override {
        // Only a press cancels the wait; other captured pointer events are dropped here.
        if (e.kind == engine::PointerEventKind::Down) {
            panel_.CancelRebind();
        }
    }
    // The path goes on in canonical form because OnRebindControl compares it as text with the
    // pause key and the controller buttons.
    void OnCapturedControl(engine::ControlRef ref, engine::Vector2 value) override {
        panel_.OnRebindControl(engine::ControlPath::Canonical(ref), value.x);
    }

private:
    // The panel owns this object through capture_, so the reference lasts as long as the capture
    // does.
    SettingsPanel& panel_;
};

SettingsPanel::SettingsPanel() = default;

SettingsPanel::~SettingsPanel() {
    // Must run before capture_ is freed, or the input system would keep a pointer to a dead
    // object.
    EndRebind();
}

void SettingsPanel::Open() {
    SetMessage({});
    Refresh();
    Show();
}

void SettingsPanel::Back() {
    // Comes before the message is cleared, since cancelling writes a "key unchanged" message that
    // would otherwise greet the next visit.
    CancelRebind();
    SetMessage({});
    Hide();
}

void SettingsPanel::StepMusic(int direction) {
    GameSettings& s = GameSettings::Instance();
    // Only the sign of direction counts: -3 lowers the volume by one VOLUME_STEP, while 0 and 5
    // both raise it by one.
    s.SetMusicVolume(s.musicVolume() + (direction < 0 ? -1 : 1) * GameSettings::VOLUME_STEP);
    Refresh();
}

void SettingsPanel::StepEffects(int direction) {
    GameSettings& s = GameSettings::Instance();
    s.SetEffectsVolume(s.effectsVolume() + (direction < 0 ? -1 : 1) * GameSettings::VOLUME_STEP);
    Refresh();
}

void SettingsPanel::ToggleMute() {
    GameSettings::Instance().SetMuted(!GameSettings::Instance().muted());
    Refresh();
}

void SettingsPanel::ToggleFullScreen() {
    // The window may have been switched by its own key since.
    GameSettings::Instance().SetFullScreen(!engine::Screen::fullScreen());
    Refresh();
}

void SettingsPanel::ToggleReducedMotion() {
    GameSettings::Instance().SetReducedMotion(!GameSettings::Instance().reducedMotion());
    Refresh();
}

void SettingsPanel::ToggleTouchControls() {
    GameSettings::Instance().SetShowTouchControls(!GameSettings::Instance().showTouchControls());
    Refresh();
}

void SettingsPanel::ResetToDefaults() {
    // Cancelled first so that its message does not replace the one about the reset.
    CancelRebind();
    GameSettings::Instance().ResetToDefaults();
    SetMessage(Zelmar::UI::Texts::Get(TextKeys::SETTINGS_RESET_DONE));
    Refresh();
}

void SettingsPanel::BeginRebind(GameSettings::KeyAction action) {
    if (!capture_) {
        capture_ = std::make_unique<KeyCapture>(*this);
    }
    // A second call while waiting just moves the wait to the new action; the same capture object
    // is used again.
    rebinding_ = action;
    engine::InputSystem::Instance().BeginCapture(capture_.get());
    SetMessage(Zelmar::UI::Texts::Format(TextKeys::SETTINGS_PRESS_KEY, {{"action", GameSettings::ActionName(action)}}));
    Refresh();
}

void SettingsPanel::OnRebindControl(const std::string& controlPath, float value) {
    // A value from 0.5 up counts as a press: 1.0 goes on, while 0.0 from a release stops here.
    if (!rebinding_ || value < 0.5f) {
        return;
    }
    const engine::ControlRef ref = engine::ControlPath::Resolve(controlPath);
    if (!ref.valid() || !engine::ControlPath::IsButtonLike(ref)) {
        return; // a stick drifting, the pointer moving
    }
    const std::string device = engine::ControlPath::DeviceOf(ref.control);
    // Tested before the device check and before Rebind, so the pause key cancels and can never be
    // bound here. The frame is noted for UsedPauseKeyThisFrame, which keeps the same press from
    // also acting on the pause menu.
    if (controlPath == engine::ControlPath::Canonical(engine::ControlPath::Resolve(GameSettings::PAUSE_KEY))) {
        pauseKeyFrame_ = engine::Time::frameCount;
        CancelRebind();
        return;
    }
    if (device != "Keyboard") {
        // A controller keeps its own buttons; its back or start button
        // leaves the wait, others are ignored.
        if (controlPath == "<Gamepad>/buttonEast" || controlPath == "<Gamepad>/start" ||
            controlPath == "<Gamepad>/select") {
            pauseKeyFrame_ = engine::Time::frameCount;
            CancelRebind();
        }
        return;
    }
    // Copied because EndRebind empties rebinding_ before the message below names the action.
    const GameSettings::KeyAction action = *rebinding_;
    GameSettings::KeyAction owner = action;
    // Only Done ends the wait. After Taken or NotAKey, rebinding_ and the capture stay as they
    // are, so the next key press comes back here. The owner is read only for Taken, to name the
    // action that holds the key.
    switch (GameSettings::Instance().Rebind(action, controlPath, &owner)) {
    case GameSettings::RebindResult::Done:
        EndRebind();
        SetMessage(Zelmar::UI::Texts::Format(
            TextKeys::SETTINGS_KEY_BOUND,
            {{"action", GameSettings::ActionName(action)}, {"key", GameSettings::KeyName(controlPath)}}));
        break;
    case GameSettings::RebindResult::Taken:
        // Still waiting: the player tries another key.
        SetMessage(Zelmar::UI::Texts::Format(
            TextKeys::SETTINGS_KEY_TAKEN,
            {{"key", GameSettings::KeyName(controlPath)}, {"action", GameSettings::ActionName(owner)}}));
        break;
    case GameSettings::RebindResult::NotAKey:
        SetMessage(Zelmar::UI::Texts::Get(TextKeys::SETTINGS_NOT_A_KEY));
        break;
    }
    Refresh();
}

// Does nothing when no key is awaited, so Back and ResetToDefaults can call it freely without an
// unwanted message.
void SettingsPanel::CancelRebind() {
    if (!rebinding_) {
        return;
    }
    EndRebind();
    SetMessage(Zelmar::UI::Texts::Get(TextKeys::SETTINGS_KEY_UNCHANGED));
    Refresh();
}

void SettingsPanel::EndRebind() {
    rebinding_.reset();
    // Releases the input only if this panel's capture is the current one, so another holder keeps
    // its own. Repeated calls are harmless, which the destructor, OnDisable and OnDestroy rely on.
    if (capture_ && engine::InputSystem::Instance().capture() == capture_.get()) {
        engine::InputSystem::Instance().EndCapture(capture_.get());
    }
}

bool SettingsPanel::UsedPauseKeyThisFrame() const {
    return pauseKeyFrame_ == engine::Time::frameCount;
}

void SettingsPanel::SetMessage(std::string text) {
    message_ = std::move(text);
    Write(messageText, message_);
}

void SettingsPanel::Refresh() {
    const GameSettings& s = GameSettings::Instance();
    // Remembers which version is drawn, as shownFullScreen_ does for the window; Update compares
    // against both, so it redraws once per change and not every frame.
    shownVersion_ = s.version();
    const auto volume = [](int percent) {
        return Zelmar::UI::Texts::Format(TextKeys::SETTINGS_VOLUME, {{"percent", percent}});
    };
    Write(musicValue, volume(s.musicVolume()));
    Write(effectsValue, volume(s.effectsVolume()));
    Write(muteValue, OnOff(s.muted()));
    shownFullScreen_ = engine::Screen::fullScreen();
    Write(fullScreenValue, OnOff(shownFullScreen_));
    Write(reducedMotionValue, OnOff(s.reducedMotion()));
    Write(touchControlsValue, OnOff(s.showTouchControls()));
    const auto key = [&](GameSettings::KeyAction action) {
        // With no wait in progress the empty optional equals no action, so each row shows its
        // bound key.
        return rebinding_ == action ? Zelmar::UI::Texts::Get(TextKeys::SETTINGS_WAITING_KEY) : GameSettings::KeyName(s.Key(action));
    };
    Write(leftKeyValue, key(GameSettings::KeyAction::Left));
    Write(rightKeyValue, key(GameSettings::KeyAction::Right));
    Write(jumpKeyValue, key(GameSettings::KeyAction::Jump));
    Write(messageText, message_);
}

void SettingsPanel::Update() {
    // A change made elsewhere (the full-screen key) shows at once.
    if (GameSettings::Instance().version() != shownVersion_ || engine::Screen::fullScreen() != shownFullScreen_) {
        Refresh();
    }
}

void SettingsPanel::OnDisable() {
    // A panel that goes away never leaves the input captured.
    EndRebind();
}

void SettingsPanel::OnDestroy() {
    EndRebind();
}
