#include "screens/settings_panel.hpp"

#include "engine/input/control_path.hpp"
#include "engine/input/input_capture.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace {

constexpr const char* ON_TEXT = "On";
constexpr const char* OFF_TEXT = "Off";
constexpr const char* PRESS_KEY_TEXT = "Press a key for {0} (Esc cancels)";
constexpr const char* KEY_TAKEN_TEXT = "{0} is already used by {1}";
constexpr const char* NOT_A_KEY_TEXT = "That key cannot be bound";
constexpr const char* KEY_UNCHANGED_TEXT = "Key not changed";
constexpr const char* KEY_BOUND_TEXT = "{0} is now {1}";
constexpr const char* DEFAULTS_TEXT = "Settings reset to defaults";
constexpr const char* WAITING_KEY_TEXT = "...";

// The text with {0} and {1} replaced.
std::string Format(std::string text, const std::string& first, const std::string& second = {}) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", first}, {"{1}", second}}) {
        if (const size_t at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) {
        text->SetText(value);
    }
}

const char* OnOff(bool on) { return on ? ON_TEXT : OFF_TEXT; }

} // namespace

// Takes every input change while a key button waits for its key, so the
// key pressed binds and reaches nothing else (not the menu, not the
// character).
class SettingsPanel::KeyCapture final : public engine::InputCapture {
public:
    explicit KeyCapture(SettingsPanel& panel) : panel_(panel) {}

    void OnCapturedPointer(const engine::PointerEvent& e) override {
        if (e.kind == engine::PointerEventKind::Down) {
            panel_.CancelRebind();
        }
    }
    void OnCapturedControl(engine::ControlRef ref, engine::Vector2 value) override {
        panel_.OnRebindControl(engine::ControlPath::Canonical(ref), value.x);
    }

private:
    SettingsPanel& panel_;
};

SettingsPanel::SettingsPanel() = default;

SettingsPanel::~SettingsPanel() {
    EndRebind();
}

void SettingsPanel::Open() {
    SetMessage({});
    Refresh();
    Show();
}

void SettingsPanel::Back() {
    CancelRebind();
    SetMessage({});
    Hide();
}

void SettingsPanel::StepMusic(int direction) {
    GameSettings& s = GameSettings::Instance();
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
    CancelRebind();
    GameSettings::Instance().ResetToDefaults();
    SetMessage(DEFAULTS_TEXT);
    Refresh();
}

void SettingsPanel::BeginRebind(GameSettings::KeyAction action) {
    if (!capture_) {
        capture_ = std::make_unique<KeyCapture>(*this);
    }
    rebinding_ = action;
    engine::InputSystem::Instance().BeginCapture(capture_.get());
    SetMessage(Format(PRESS_KEY_TEXT, std::string(GameSettings::ActionName(action))));
    Refresh();
}

void SettingsPanel::OnRebindControl(const std::string& controlPath, float value) {
    if (!rebinding_ || value < 0.5f) {
        return;
    }
    const engine::ControlRef ref = engine::ControlPath::Resolve(controlPath);
    if (!ref.valid() || !engine::ControlPath::IsButtonLike(ref)) {
        return; // a stick drifting, the pointer moving
    }
    const std::string device = engine::ControlPath::DeviceOf(ref.control);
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
    const GameSettings::KeyAction action = *rebinding_;
    GameSettings::KeyAction owner = action;
    switch (GameSettings::Instance().Rebind(action, controlPath, &owner)) {
    case GameSettings::RebindResult::Done:
        EndRebind();
        SetMessage(Format(KEY_BOUND_TEXT, std::string(GameSettings::ActionName(action)),
                          GameSettings::KeyName(controlPath)));
        break;
    case GameSettings::RebindResult::Taken:
        // Still waiting: the player tries another key.
        SetMessage(Format(KEY_TAKEN_TEXT, GameSettings::KeyName(controlPath),
                          std::string(GameSettings::ActionName(owner))));
        break;
    case GameSettings::RebindResult::NotAKey:
        SetMessage(NOT_A_KEY_TEXT);
        break;
    }
    Refresh();
}

void SettingsPanel::CancelRebind() {
    if (!rebinding_) {
        return;
    }
    EndRebind();
    SetMessage(KEY_UNCHANGED_TEXT);
    Refresh();
}

void SettingsPanel::EndRebind() {
    rebinding_.reset();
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
    shownVersion_ = s.version();
    Write(musicValue, std::to_string(s.musicVolume()) + "%");
    Write(effectsValue, std::to_string(s.effectsVolume()) + "%");
    Write(muteValue, OnOff(s.muted()));
    shownFullScreen_ = engine::Screen::fullScreen();
    Write(fullScreenValue, OnOff(shownFullScreen_));
    Write(reducedMotionValue, OnOff(s.reducedMotion()));
    Write(touchControlsValue, OnOff(s.showTouchControls()));
    const auto key = [&](GameSettings::KeyAction action) {
        return rebinding_ == action ? std::string(WAITING_KEY_TEXT) : GameSettings::KeyName(s.Key(action));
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
