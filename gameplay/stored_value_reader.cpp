#include "gameplay/stored_value_reader.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <variant>

namespace {

// The default read in place of a damaged value is saved over it at the next
// save; the file as it was loaded is kept first, so the player's own value
// can still be recovered by hand.
std::string KeptAsideNote(std::string_view key) {
    const auto copy =
        engine::StoredSettings::KeepLoadedFileAside("stored value \"" + std::string(key) + "\" is unusable");
    return copy ? "; the file as loaded is kept as " + copy->filename().string() : std::string();
}

} // namespace

int32_t StoredValueReader::GetInt(std::string_view key, int32_t defaultValue) {
    const engine::StoredSettings::Value* value = engine::StoredSettings::Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<int32_t>(value)) {
        return *number;
    }
    engine::Log::Error("Stored value \"" + std::string(key) + "\" is not an integer; using the default " +
                       std::to_string(defaultValue) + KeptAsideNote(key));
    return defaultValue;
}

std::string StoredValueReader::GetString(std::string_view key, std::string_view defaultValue) {
    const engine::StoredSettings::Value* value = engine::StoredSettings::Find(key);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    if (const auto* text = std::get_if<std::string>(value)) {
        return *text;
    }
    engine::Log::Error("Stored value \"" + std::string(key) + "\" is not a text; using the default \"" +
                       std::string(defaultValue) + "\"" + KeptAsideNote(key));
    return std::string(defaultValue);
}

void StoredValueReader::KeepDamagedFile(std::string_view what) {
    if (const auto copy = engine::StoredSettings::KeepLoadedFileAside(what)) {
        engine::Log::Error("Stored settings: " + std::string(what) + "; the file as loaded is kept as " +
                           copy->filename().string());
    }
}
