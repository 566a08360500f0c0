/*
 * Finds the wording of a key, fills in its {name} marks and records the keys that have none. A
 * look-up goes through Loaded, which rereads the tables if the directory or language has changed,
 * then tries the chosen language before the fallback. Raw turns a miss into the key itself, and
 * Substitute works on that result. Everything but CheckFile and the pure string helpers shares the
 * one State behind S(), which takes no lock, so calls must not overlap across threads.
 */
#include "ui/texts.hpp"

#include "ui/text_table.hpp"

#include "engine/input/input_system.hpp"
#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace Zelmar::UI {

namespace {

struct State {
    std::string language{Texts::FALLBACK_LANGUAGE};
    // What the tables were read for; a change reads them again.
    std::filesystem::path loadedDir;
    std::string loadedLanguage;
    bool loaded = false;
    TextTable chosen;
    TextTable fallback;
    // Keeps the order of first request, while missingSet tells quickly whether a key is already
    // listed; the two must be changed together.
    std::vector<std::string> missing;
    std::set<std::string, std::less<>> missingSet;
    std::vector<TextArg> values;
    engine::Signal<> valuesChanged;
};

State& S() {
    // Never destroyed: texts on objects torn down at exit still leave its
    // signal.
    static State* state = new State;
    return *state;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    // An empty file yields an empty string, not nullopt, so it goes on to the parser instead of
    // counting as unreadable.
    buffer << in.rdbuf();
    return buffer.str();
}

// `required` affects just the message: a missing fallback is logged as an error, a missing
// translation as a warning, and both give an empty table. Faults inside a file are logged, and its
// sound entries are still returned.
TextTable ReadTable(const std::filesystem::path& dir, std::string_view language, bool required) {
    const std::string relative = Texts::FileOf(language);
    const std::optional<std::string> text = ReadFile(dir / relative);
    if (!text) {
        if (required) {
            engine::Log::Error("Texts: cannot read " + (dir / relative).string() +
                               "; every text shows as its key");
        } else {
            engine::Log::Warning("Texts: no " + relative + " for language \"" + std::string(language) +
                                 "\"; English is shown");
        }
        return {};
    }
    std::vector<engine::JsonFault> faults;
    engine::JsonReader reader(relative, faults);
    TextTable table = TextTable::Parse(*text, reader);
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error("Texts: " + fault.Text());
    }
    return table;
}

const State& Loaded() {
    State& s = S();
    const std::filesystem::path& dir = engine::Resources::DataDirectory();
    if (!s.loaded || s.loadedDir != dir || s.loadedLanguage != s.language) {
        // Set whether or not the reads succeed, so an absent file is not tried and logged again at
        // the next look-up. A new directory or language, or Reset, brings another read.
        s.loaded = true;
        s.loadedDir = dir;
        s.loadedLanguage = s.language;
        s.fallback = ReadTable(dir, Texts::FALLBACK_LANGUAGE, true);
        // With "en" chosen the file is not read twice: this table stays empty and look-ups fall
        // through to the fallback.
        s.chosen = s.language == Texts::FALLBACK_LANGUAGE ? TextTable{} : ReadTable(dir, s.language, false);
    }
    return s;
}

// The fallback works per key, not per device: a German entry with just a touch wording wins over
// an English one that has a keyboard wording. The pointer leads into the loaded tables, so copy
// the text before anything can reload them.
const std::string* Lookup(std::string_view key, engine::InputDeviceKind device) {
    const State& s = Loaded();
    if (const std::string* found = s.chosen.Find(key, device)) {
        return found;
    }
    return s.fallback.Find(key, device);
}

void NoteMissing(std::string_view key) {
    State& s = S();
    // The insert succeeds once per key, so a label that is refreshed repeatedly logs a single
    // error until Reset.
    if (s.missingSet.insert(std::string(key)).second) {
        s.missing.emplace_back(key);
        engine::Log::Error("Texts: no text for key \"" + std::string(key) + "\"");
    }
}

} // namespace

// Just records the code; the next look-up sees the difference and reads the files. No signal is
// raised, so labels already on screen keep their wording until they are applied again.
void Texts::SetLanguage(std::string code) { S().language = code.empty() ? std::string(FALLBACK_LANGUAGE) : std::move(code); }

const std::string& Texts::Language() { return S().language; }

std::string Texts::Get(std::string_view key) { return Get(key, engine::InputSystem::Instance().lastDevice()); }

namespace {

std::string Raw(std::string_view key, engine::InputDeviceKind device) {
    if (const std::string* found = Lookup(key, device)) {
        return *found;
    }
    // An empty key gives an empty text and is not noted as missing.
    if (!key.empty()) {
        NoteMissing(key);
    }
    return std::string(key);
}

} // namespace

std::string Texts::Get(std::string_view key, engine::InputDeviceKind device) {
    return Substitute(Raw(key, device), S().values);
}

std::string Texts::Format(std::string_view key, std::initializer_list<TextArg> args) {
    return Format(key, std::vector<TextArg>(args), engine::InputSystem::Instance().lastDevice());
}

std::string Texts::Format(std::string_view key, const std::vector<TextArg>& args, engine::InputDeviceKind device) {
    const std::vector<TextArg>& values = S().values;
    if (values.empty()) {
        return Substitute(Raw(key, device), args);
    }
    // The caller's values are found first, so they win over a common one.
    std::vector<TextArg> all = args;
    all.insert(all.end(), values.begin(), values.end());
    return Substitute(Raw(key, device), all);
}

void Texts::SetValue(std::string name, std::string value) {
    std::vector<TextArg>& values = S().values;
    auto at = std::find_if(values.begin(), values.end(), [&name](const TextArg& a) { return a.name == name; });
    if (at == values.end()) {
        values.emplace_back(std::move(name), std::move(value));
    } else if (at->value != value) {
        at->value = std::move(value);
    } else {
        // An unchanged value leaves before the signal, so its owner may set it again without
        // making the labels rewrite themselves.
        return;
    }
    // Raised after the value is stored, because listeners format their texts anew in response and
    // must find the new one.
    S().valuesChanged.Invoke();
}

engine::Signal<>& Texts::valuesChanged() { return S().valuesChanged; }

std::string Texts::Substitute(std::string text, const std::vector<TextArg>& args) {
    if (args.empty()) {
        return text;
    }
    // One pass: a value put in is never read for marks again.
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        // No complete mark is left, so the rest is copied as it stands, a lone '{' included.
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const std::string_view name(text.data() + open + 1, close - open - 1);
        auto arg = std::find_if(args.begin(), args.end(), [name](const TextArg& a) { return a.name == name; });
        if (arg != args.end()) {
            out += arg->value;
            at = close + 1;
        } else {
            // An unknown name costs just its brace, and the scan resumes right behind it, so a
            // mark further in is still found: with n = 5, "{a {n}}" becomes "{a 5}".
            out += '{';
            at = open + 1;
        }
    }
    return out;
}

// Any device would do here, since Find returns nullptr only for an absent key. Asking this way
// does not note the key as missing.
bool Texts::Has(std::string_view key) { return Lookup(key, engine::InputDeviceKind::Touch) != nullptr; }

bool Texts::VariesByDevice(std::string_view key) {
    const State& s = Loaded();
    // Asks the table Lookup would take the wording from, so the answer matches what is shown.
    return s.chosen.Has(key) ? s.chosen.VariesByDevice(key) : s.fallback.VariesByDevice(key);
}

std::vector<std::string> Texts::MissingKeys() { return S().missing; }

std::string Texts::FileOf(std::string_view language) {
    return std::string(FOLDER) + "/" + std::string(language) + ".json";
}

std::vector<engine::JsonFault> Texts::CheckFile(const std::filesystem::path& dataDir, std::string_view language,
                                                const std::vector<std::string_view>& required) {
    std::vector<engine::JsonFault> faults;
    const std::string relative = FileOf(language);
    engine::JsonReader reader(relative, faults);
    const std::optional<std::string> text = ReadFile(dataDir / relative);
    if (!text) {
        reader.Fault("", "cannot be read");
        return faults;
    }
    const TextTable table = TextTable::Parse(*text, reader);
    if (table.empty() && !faults.empty()) {
        return faults; // unreadable as a whole: every key would be missing
    }
    // A required key whose entry Parse had to drop is reported twice: once for its fault and once
    // as missing.
    for (std::string_view key : required) {
        if (!table.Has(key)) {
            reader.Fault(engine::JsonReader::Join("", key), "missing, expected a text");
        }
    }
    return faults;
}

void Texts::Reset() {
    State& s = S();
    // Makes the next look-up read the files again; the language set by SetLanguage stays.
    s.loaded = false;
    s.chosen = {};
    s.fallback = {};
    s.missing.clear();
    s.missingSet.clear();
}

} // namespace Zelmar::UI
