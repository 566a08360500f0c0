/*
 * Checks a row's authored default against its type and stores the live value as text, whichever
 * type it came from.
 */
#include "services/remote_config/remote_config_entry.hpp"

#include "services/remote_config/remote_config_text.hpp"

#include <utility>

namespace Zelmar::RemoteConfig {

bool RemoteConfigEntry::IsValidDefaultValue() const {
    switch (type) {
    case RemoteConfigType::INT:
        // Trimmed and lower-cased just as SetDefaultValue does, so both accept the same texts; "
        // 12 " passes as 12.
        return !RemoteConfigText::IsBlank(defaultValue) &&
               RemoteConfigText::ParseInt32(RemoteConfigText::ToLower(RemoteConfigText::Trim(defaultValue)))
                   .has_value();
    case RemoteConfigType::BOOL:
        return !RemoteConfigText::IsBlank(defaultValue) &&
               RemoteConfigText::ParseBool(RemoteConfigText::ToLower(RemoteConfigText::Trim(defaultValue)))
                   .has_value();
    case RemoteConfigType::STRING:
        return true;
    }
    // Reached only when type holds a value outside the enum.
    return false;
}

void RemoteConfigEntry::SetValue(bool v) {
    value = RemoteConfigText::BoolText(v);
}

void RemoteConfigEntry::SetValue(int32_t v) {
    value = std::to_string(v);
}

void RemoteConfigEntry::SetValue(std::string v) {
    value = std::move(v);
}

} // namespace Zelmar::RemoteConfig
