/*
 * Builds the live values from the authored defaults and checks the authored list. SetDefaultValue
 * does not rely on the check having passed: it skips what it can't parse.
 */
#include "services/remote_config/remote_config_data.hpp"

#include "services/remote_config/remote_config_text.hpp"

#include <set>

namespace Zelmar::RemoteConfig {

void RemoteConfigData::SetDefaultValue() {
    RemoteConfigDict = {};
    for (RemoteConfigEntry& entry : RemoteConfigList) {
        const std::string_view trimmed = RemoteConfigText::Trim(entry.defaultValue);
        // The lowered copy serves BOOL and INT; STRING uses the trimmed text, so " Hello " becomes
        // "Hello" with its case kept.
        const std::string lowered = RemoteConfigText::ToLower(trimmed);
        switch (entry.type) {
        case RemoteConfigType::BOOL:
            // On failure the key stays out of the dictionary and the entry keeps its earlier value
            // text.
            if (auto b = RemoteConfigText::ParseBool(lowered)) {
                RemoteConfigDict[entry.key] = *b;
                entry.SetValue(*b);
            }
            break;
        case RemoteConfigType::INT:
            if (auto i = RemoteConfigText::ParseInt32(lowered)) {
                RemoteConfigDict[entry.key] = *i;
                entry.SetValue(*i);
            }
            break;
        case RemoteConfigType::STRING:
            RemoteConfigDict[entry.key] = std::string(trimmed);
            entry.SetValue(std::string(trimmed));
            break;
        }
    }
}

bool RemoteConfigData::IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>* list,
                                               std::string& message) {
    if (list == nullptr || list->empty()) {
        return true;
    }
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const RemoteConfigEntry& entry = (*list)[i];
        // A blank default is refused for STRING too, although IsValidDefaultValue alone would
        // accept it.
        if (RemoteConfigText::IsBlank(entry.key) || RemoteConfigText::IsBlank(entry.defaultValue)) {
            message = "element " + std::to_string(i) + " : name or default value MUST NOT EMPTY";
            return false;
        }
        if (!entry.IsValidDefaultValue()) {
            message = "element " + std::to_string(i) + " : default value IS INVALID";
            return false;
        }
        // Keys are compared exactly, so "a" and "A" may both appear. The index reported is that of
        // the repeat, counted from 0.
        if (!seen.insert(entry.key).second) {
            message = "element " + std::to_string(i) + " : Key is already existed";
            return false;
        }
    }
    // Clears any text left from an earlier call.
    message.clear();
    return true;
}

} // namespace Zelmar::RemoteConfig
