/*
 * Parses an answer and types its values by walking the table, not the document, so keys the table
 * lacks are passed over without a warning and the warnings come in table order. A value that does
 * not fit its type costs only its own key, while a document that does not parse yields no values
 * at all.
 */
#include "services/remote_config/backend/remote_config_payload.hpp"

#include "services/remote_config/backend/config_value.hpp"
#include "services/remote_config/backend/remote_config_document.hpp"

namespace Zelmar::RemoteConfig {

std::string RemoteConfigPayload::Warning(std::string_view key, std::string_view problem) {
    return "Remote config: the server's " + std::string(key) + " " + std::string(problem) +
           "; the in-app value stays";
}

RemoteConfigPayload::Result RemoteConfigPayload::Read(std::string_view bytes,
                                                      const std::vector<RemoteConfigEntry>& table) {
    Result result;
    RemoteConfigDocument::Values document;
    if (!RemoteConfigDocument::Parse(bytes, document, result.error)) {
        return result;
    }
    result.parsed = true;
    for (const RemoteConfigEntry& entry : table) {
        const auto found = document.find(entry.key);
        if (found == document.end()) {
            continue;
        }
        const ConfigValue value(found->second, ValueSource::RemoteValue);
        // This check has to stay ahead of the switch: the conversions there read unfit text as 0
        // or false, which would then pass for the server's choice.
        if (const std::string problem = value.ProblemAs(entry.type); !problem.empty()) {
            result.warnings.push_back(Warning(entry.key, problem));
            continue;
        }
        switch (entry.type) {
        case RemoteConfigType::BOOL:
            result.values[entry.key] = value.BooleanValue();
            break;
        // The check admits the whole 64-bit range, so 4294967297 passes and is stored as 1.
        case RemoteConfigType::INT:
            // Converting to a narrower integer keeps the low bits (C++20).
            result.values[entry.key] = static_cast<int32_t>(value.LongValue());
            break;
        case RemoteConfigType::STRING:
            result.values[entry.key] = value.StringValue();
            break;
        }
    }
    return result;
}

} // namespace Zelmar::RemoteConfig
