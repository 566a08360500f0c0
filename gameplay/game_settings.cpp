/*
 * Holds the player's volume, display, motion, touch and key settings as one shared object over the
 * engine's stored settings. Load validates what is stored, falls back to defaults, then pushes the
 * result to audio, the interface and the window. A setter changes its field first and then stores
 * it, because Apply reads the fields. Keys are compared in canonical form, and each change raises
 * a version number and republishes the key names that texts show.
 */
#include "gameplay/game_settings.hpp"

#include "ui/texts.hpp"
#include "ui/ui_element.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/input/control_path.hpp"
#include "engine/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/settings.hpp"

#include <algorithm>
#include <cctype>

namespace {

// The actions as the settings panel names them.
// A key the game has no name for.

constexpr std::array<std::string_view, GameSettings::KEY_ACTION_COUNT> KEY_STORE_KEYS = {
    GameSettings::KEY_LEFT_KEY, GameSettings::KEY_RIGHT_KEY, GameSettings::KEY_JUMP_KEY};
// Indexed by KeyAction, like KEY_STORE_KEYS and keys_, so all three must share the order left,
// right, jump. Being constexpr, the table is ready when the constructor runs during start-up.
constexpr std::array<std::string_view, GameSettings::KEY_ACTION_COUNT> DEFAULT_KEYS = {
    GameSettings::DEFAULT_LEFT, GameSettings::DEFAULT_RIGHT, GameSettings::DEFAULT_JUMP};

// The canonical path of a keyboard key, or "" when `path` names none.
std::string KeyboardPath(std::string_view path) {
    const engine::ControlRef ref = engine::ControlPath::Resolve(path);
    // Accepts only a whole button on the keyboard; a part of a control, another device or a
    // control that is not a button yields the empty path that callers treat as no key.
    if (!ref.valid() || ref.part != engine::ControlPart::None ||
        engine::ControlPath::DeviceOf(ref.control) != "Keyboard" ||
        engine::ControlPath::KindOf(ref.control) != engine::ControlKind::Button) {
        return {};
    }
    return engine::ControlPath::Canonical(ref);
}

// Compares canonical forms, so two spellings of one key count as equal. An empty first path
// matches nothing.
bool SamePath(std::string_view a, std::string_view b) {
    return !a.empty() && KeyboardPath(a) == KeyboardPath(b);
}

// A missing entry is normal and gives full volume silently; a wrong type or a number out of range
// is logged first. An out-of-range number is replaced by full volume, not clamped: -5 gives
// MAX_VOLUME, not 0.
int ReadVolume(std::string_view key) {
    const engine::StoredSettings::Value* value = engine::StoredSettings::Find(key);
    if (value == nullptr) {
        return GameSettings::MAX_VOLUME;
    }
    const int32_t* number = std::get_if<int32_t>(value);
    if (number == nullptr || *number < 0 || *number > GameSettings::MAX_VOLUME) {
        engine::Log::Error("Settings: \"" + std::string(key) + "\" is not a volume from 0 to 100; full volume is used");
        return GameSettings::MAX_VOLUME;
    }
    return *number;
}

// Flags are stored as the integers 0 and 1, as StoreInt writes them. Anything else, 2 included, is
// logged and gives the fallback rather than counting as true.
bool ReadFlag(std::string_view key, bool fallback) {
    const engine::StoredSettings::Value* value = engine::StoredSettings::Find(key);
    if (value == nullptr) {
        return fallback;
    }
    const int32_t* number = std::get_if<int32_t>(value);
    if (number == nullptr || (*number != 0 && *number != 1)) {
        engine::Log::Error("Settings: \"" + std::string(key) + "\" is neither 0 nor 1; " +
                           (fallback ? "1" : "0") + " is used");
        return fallback;
    }
    return *number == 1;
}

} // namespace

namespace {

// The keys' names are there for the first text that names them ({jump}),
// even before anything reads the settings. Only function-local tables are
// reached, so the order of start-up does not matter.
[[maybe_unused]] const bool KEY_NAMES_PUBLISHED = (GameSettings::Instance(), true);

} // namespace

// The object is built on the first call, so code that runs during static initialisation can
// already use it.
GameSettings& GameSettings::Instance() {
    static GameSettings settings;
    return settings;
}

// Gives usable default keys and key names before Load has read anything; version_ is not raised
// here.
GameSettings::GameSettings() {
    for (size_t i = 0; i < keys_.size(); ++i) {
        keys_[i] = std::string(DEFAULT_KEYS[i]);
    }
    PublishKeyNames();
}

void GameSettings::Load() {
    musicVolume_ = ReadVolume(MUSIC_VOLUME_KEY);
    effectsVolume_ = ReadVolume(EFFECTS_VOLUME_KEY);
    muted_ = ReadFlag(MUTE_KEY, false);
    fullScreen_ = ReadFlag(FULL_SCREEN_KEY, false);
    reducedMotion_ = ReadFlag(REDUCED_MOTION_KEY, false);
    showTouchControls_ = ReadFlag(TOUCH_CONTROLS_KEY, true);
    // Starting again from the defaults lets a second Load, such as the one in ResetToDefaults,
    // drop earlier bindings.
    for (size_t i = 0; i < keys_.size(); ++i) {
        keys_[i] = std::string(DEFAULT_KEYS[i]);
    }
    // Stored keys in action order, each checked against the keys settled
    // so far, the defaults of actions with no stored key and the arrows; a
    // key that clashes keeps its default. A file edited by hand so that
    // even that clashes gets every default.
    std::array<bool, KEY_ACTION_COUNT> stored{};
    std::array<std::string, KEY_ACTION_COUNT> read;
    for (size_t i = 0; i < keys_.size(); ++i) {
        const engine::StoredSettings::Value* value = engine::StoredSettings::Find(KEY_STORE_KEYS[i]);
        if (value == nullptr) {
            continue;
        }
        const std::string* text = std::get_if<std::string>(value);
        // A stored value that is not a string becomes an empty path and is rejected together with
        // unknown keys.
        read[i] = text != nullptr ? KeyboardPath(*text) : std::string();
        if (read[i].empty() || SamePath(read[i], PAUSE_KEY)) {
            engine::Log::Error("Settings: \"" + std::string(KEY_STORE_KEYS[i]) +
                               "\" names no key that can be bound; the default is used");
            // With stored[i] left false, the later pass treats this action as settled on its
            // default, and other actions are checked against that.
            read[i].clear();
            continue;
        }
        stored[i] = true;
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!stored[i]) {
            continue;
        }
        bool clash = false;
        for (size_t j = 0; j < keys_.size(); ++j) {
            // keys_[j] is final for earlier actions and for those without a usable stored key. A
            // later stored one still holds its default here, which it may be about to give up, so
            // it is skipped and checked in its own turn.
            const bool settled = j < i || !stored[j];
            // An action's own arrow is no clash, since j != i guards both tests; another action's
            // arrow always is.
            if (j != i && ((settled && SamePath(read[i], keys_[j])) ||
                           SamePath(read[i], FixedKey(static_cast<KeyAction>(j))))) {
                clash = true;
            }
        }
        if (clash) {
            engine::Log::Error("Settings: \"" + std::string(KEY_STORE_KEYS[i]) + "\" binds " + KeyName(read[i]) +
                               ", which another action uses; " + std::string(ActionName(static_cast<KeyAction>(i))) +
                               " keeps its default key");
            continue;
        }
        keys_[i] = read[i];
    }
    // Catches what the pass above lets through. Say left is stored as right's default key and
    // right as the up arrow: left is accepted because right has a stored key, then right clashes
    // with jump's arrow and falls back to its default, so both hold one key.
    for (size_t i = 0; i < keys_.size(); ++i) {
        for (size_t j = i + 1; j < keys_.size(); ++j) {
            if (SamePath(keys_[i], keys_[j])) {
                engine::Log::Error("Settings: the stored keys bind one key twice; every action has its default key");
                for (size_t k = 0; k < keys_.size(); ++k) {
                    keys_[k] = std::string(DEFAULT_KEYS[k]);
                }
            }
        }
    }
    Apply();
    // Only here and when the player sets it: the full-screen key changes
    // the window without changing the stored choice.
    engine::Screen::SetFullScreen(fullScreen_);
    Changed();
}

void GameSettings::Apply() const {
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    // Turns the percentage into a fraction from 0 to 1. Without the casts, integer division would
    // give 0 for every volume below the maximum.
    audio.SetMusicVolume(static_cast<float>(musicVolume_) / static_cast<float>(MAX_VOLUME));
    audio.SetEffectsVolume(static_cast<float>(effectsVolume_) / static_cast<float>(MAX_VOLUME));
    audio.SetMuted(muted_);
    Zelmar::UI::UIElement::reducedMotion = reducedMotion_;
}

// Deletes the stored entries and lets Load supply the fallbacks, so the defaults are defined in
// one place. A new setting must have its key in this list or it survives the reset. Load also
// takes the window out of full screen.
void GameSettings::ResetToDefaults() {
    for (std::string_view key : {MUSIC_VOLUME_KEY, EFFECTS_VOLUME_KEY, MUTE_KEY, FULL_SCREEN_KEY, REDUCED_MOTION_KEY,
                                 TOUCH_CONTROLS_KEY, KEY_LEFT_KEY, KEY_RIGHT_KEY, KEY_JUMP_KEY}) {
        engine::StoredSettings::DeleteKey(key);
    }
    Load();
    // An empty directory means there is nowhere to write, so the change stays in memory.
    if (!engine::StoredSettings::Directory().empty()) {
        engine::StoredSettings::SaveInBackground();
    }
}

void GameSettings::SetMusicVolume(int percent) {
    musicVolume_ = std::clamp(percent, 0, MAX_VOLUME);
    StoreInt(MUSIC_VOLUME_KEY, musicVolume_);
}

void GameSettings::SetEffectsVolume(int percent) {
    effectsVolume_ = std::clamp(percent, 0, MAX_VOLUME);
    StoreInt(EFFECTS_VOLUME_KEY, effectsVolume_);
}

void GameSettings::SetMuted(bool muted) {
    muted_ = muted;
    StoreInt(MUTE_KEY, muted ? 1 : 0);
}

void GameSettings::SetFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    // Apply does not touch the window, so the mode is switched here.
    engine::Screen::SetFullScreen(fullScreen);
    StoreInt(FULL_SCREEN_KEY, fullScreen ? 1 : 0);
}

void GameSettings::SetReducedMotion(bool reduced) {
    reducedMotion_ = reduced;
    StoreInt(REDUCED_MOTION_KEY, reduced ? 1 : 0);
}

void GameSettings::SetShowTouchControls(bool show) {
    showTouchControls_ = show;
    StoreInt(TOUCH_CONTROLS_KEY, show ? 1 : 0);
}

// Checks everything before changing anything, so a refused key leaves binding, store and version
// as they were. takenBy is optional and is written only when the result is Taken.
GameSettings::RebindResult GameSettings::Rebind(KeyAction action, std::string_view controlPath, KeyAction* takenBy) {
    const std::string path = KeyboardPath(controlPath);
    if (path.empty() || SamePath(path, PAUSE_KEY)) {
        return RebindResult::NotAKey;
    }
    for (int i = 0; i < KEY_ACTION_COUNT; ++i) {
        const auto other = static_cast<KeyAction>(i);
        // Skipping the action itself lets it be bound again to its present key or to its own
        // arrow.
        if (other == action) {
            continue;
        }
        if (SamePath(path, Key(other)) || SamePath(path, FixedKey(other))) {
            if (takenBy != nullptr) {
                *takenBy = other;
            }
            return RebindResult::Taken;
        }
    }
    const auto index = static_cast<size_t>(action);
    // Keeps the canonical path, so the stored text does not depend on how the caller spelled the
    // key.
    keys_[index] = path;
    engine::StoredSettings::SetString(KEY_STORE_KEYS[index], path);
    if (!engine::StoredSettings::Directory().empty()) {
        engine::StoredSettings::SaveInBackground();
    }
    Changed();
    return RebindResult::Done;
}

// The arrows work as fixed keys beside the bindable ones, which is why Load and Rebind refuse them
// to other actions.
std::string_view GameSettings::FixedKey(KeyAction action) {
    switch (action) {
    case KeyAction::Left: return "<Keyboard>/leftArrow";
    case KeyAction::Right: return "<Keyboard>/rightArrow";
    case KeyAction::Jump: return "<Keyboard>/upArrow";
    }
    return {};
}

std::string GameSettings::ActionName(KeyAction action) {
    switch (action) {
    case KeyAction::Left: return Zelmar::UI::Texts::Get(LEFT_NAME_KEY);
    case KeyAction::Right: return Zelmar::UI::Texts::Get(RIGHT_NAME_KEY);
    case KeyAction::Jump: return Zelmar::UI::Texts::Get(JUMP_NAME_KEY);
    }
    return {};
}

// Builds the name from the part after the device, so "<Keyboard>/a" gives "A". A path that is no
// keyboard key gets the text for an unknown key.
std::string GameSettings::KeyName(std::string_view controlPath) {
    std::string key = KeyboardPath(controlPath);
    const size_t slash = key.find('/');
    if (key.empty() || slash == std::string::npos) {
        return Zelmar::UI::Texts::Get(UNKNOWN_KEY_NAME_KEY);
    }
    key = key.substr(slash + 1);
    if (key.size() == 1) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    }
    if (key.rfind("digit", 0) == 0) {
        // Drops the five letters of "digit", so "digit1" reads "1".
        return key.substr(5);
    }
    // "leftArrow" → "Left arrow", "rightShift" → "Right shift", "f5" → "F5".
    std::string name;
    for (char c : key) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            name += ' ';
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            name += c;
        }
    }
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Code that remembers an earlier version_ can tell from the number that settings have changed
// since.
void GameSettings::Changed() {
    ++version_;
    PublishKeyNames();
}

void GameSettings::PublishKeyNames() const {
    // The hints name the keys as bound: "Press {jump} to jump".
    Zelmar::UI::Texts::SetValue(std::string(LEFT_VALUE), KeyName(Key(KeyAction::Left)));
    Zelmar::UI::Texts::SetValue(std::string(RIGHT_VALUE), KeyName(Key(KeyAction::Right)));
    Zelmar::UI::Texts::SetValue(std::string(JUMP_VALUE), KeyName(Key(KeyAction::Jump)));
}

// Shared tail of the integer setters. The caller must have updated its field already, since Apply
// works from the fields and not from value.
void GameSettings::StoreInt(std::string_view key, int value) {
    engine::StoredSettings::SetInt(key, value);
    Apply();
    Changed();
    if (!engine::StoredSettings::Directory().empty()) {
        engine::StoredSettings::SaveInBackground();
    }
}
