#pragma once

#include "engine/input/input_device_kind.hpp"
#include "engine/input/signal.hpp"

#include "engine/json_fault.hpp"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Zelmar::UI {

// A value put into a text where it says {name}.
struct TextArg {
    TextArg(std::string name_, long long number) : name(std::move(name_)), value(std::to_string(number)) {}
    TextArg(std::string name_, int number) : TextArg(std::move(name_), static_cast<long long>(number)) {}
    TextArg(std::string name_, std::string text) : name(std::move(name_)), value(std::move(text)) {}
    TextArg(std::string name_, const char* text) : name(std::move(name_)), value(text) {}
    std::string name;
    std::string value;
};

// The one way the game finds what it writes on screen. Every text the
// player can see lives in `text/<language>.json` under the data directory,
// so the wording is fixed in data and a translation is one more file. The
// files are read on first use (and again when the data directory or the
// language changes). A key the chosen language lacks is taken from English;
// a key no file holds is shown as the key itself and listed in
// MissingKeys(), never a crash. Wordings that name the controls follow the
// device the player last used (engine input's lastDevice).
class Texts final {
public:
    static constexpr std::string_view FALLBACK_LANGUAGE = "en";
    static constexpr std::string_view FOLDER = "text";

    // A language code such as "en" or "de"; an empty code means English.
    static void SetLanguage(std::string code);
    static const std::string& Language();

    // The text of `key` for the device last used.
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, engine::InputDeviceKind device);
    // The text with each {name} replaced by its value.
    static std::string Format(std::string_view key, std::initializer_list<TextArg> args);
    static std::string Format(std::string_view key, const std::vector<TextArg>& args,
                              engine::InputDeviceKind device);
    static std::string Substitute(std::string text, const std::vector<TextArg>& args);

    // A value any text may name without its caller passing it, such as
    // {jump} for the key bound to jump: its owner keeps it current, so a
    // rebound key shows in every hint. Values a caller passes come first.
    static void SetValue(std::string name, std::string value);
    // Raised when a value set by SetValue changes, for texts already shown.
    static engine::Signal<>& valuesChanged();

    static bool Has(std::string_view key);
    static bool VariesByDevice(std::string_view key);
    // Keys asked for that no file holds, in the order first asked.
    static std::vector<std::string> MissingKeys();

    // The relative path of a language's file ("text/en.json").
    static std::string FileOf(std::string_view language);
    // Reads one language's file (FileOf) for the data check: each fault
    // named by file and entry, including each of `required` the file lacks.
    // Empty when sound.
    static std::vector<engine::JsonFault> CheckFile(const std::filesystem::path& dataDir, std::string_view language,
                                              const std::vector<std::string_view>& required);

    // Forgets what was read and the missing keys (tests, engine reset); the
    // values of SetValue stay, as they come from their owners, not files.
    static void Reset();
};

} // namespace Zelmar::UI
