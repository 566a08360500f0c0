#include "gameplay/stored_value_reader.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <variant>

int32_t StoredValueReader::GetInt(std::string_view key, int32_t defaultValue) {
    const engine::StoredSettings::Value* value = engine::StoredSettings::Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<int32_t>(value)) {
        return *number;
    }
    engine::Log::Error("Stored value \"" + std::string(key) + "\" is not an integer; using the default " +
                       std::to_string(defaultValue));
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
                       std::string(defaultValue) + "\"");
    return std::string(defaultValue);
}
