/*
 * Flattens a JSON object into text values, gathered in a local map that is handed over only after
 * the last value was accepted.
 */
#include "services/remote_config/backend/remote_config_document.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::RemoteConfig {

bool RemoteConfigDocument::Parse(std::string_view text, Values& out, std::string& error) {
    // The false turns exceptions off, so malformed text gives a discarded value to test for.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "the answer is not valid JSON";
        return false;
    }
    if (!document.is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    Values values;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            // 42 becomes "42"; 100000000000000000000 exceeds 64 bits, was parsed as floating point
            // and becomes "1e+20".
            values[key] = value.dump();
        } else {
            // null ends here too, like arrays and nested objects.
            error = "the value of \"" + key + "\" is not a string, number or boolean";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

} // namespace Zelmar::RemoteConfig
