/*
 * Holds the game's typed settings and swaps in back-end values once a fetch succeeds. Init starts
 * from the defaults, then either finishes at once or creates the Firebase module and lets it
 * fetch. OnRemoteConfigFetched then walks the entry list, copies each accepted value into both the
 * entry and the dictionary, and raises the event. The plain getters read the dictionary through
 * Find, while the tracking getters ask the module when there is one and log what they return.
 */
#include "services/remote_config/remote_config_manager.hpp"

#include "services/remote_config/backend/remote_config_payload.hpp"
#include "services/remote_config/firebase_remote_config.hpp"
#include "services/remote_config/remote_config_text.hpp"

#include "core/event_manager.hpp"
#include "engine/log.hpp"

namespace Zelmar::RemoteConfig {

namespace {

void NotFound(std::string_view key) {
    engine::Log::Error("REMOTE CONFIG : cannot find parameter : " + std::string(key));
}

void WrongType(std::string_view key, const char* type) {
    engine::Log::Error("REMOTE CONFIG : parameter " + std::string(key) + " is not of type " + type);
}

void Track(std::string_view key, const std::string& value) {
    engine::Log::Info("<color=cyan>" + std::string(key) + " = " + value + "</color>");
}

} // namespace

RemoteConfigManager::RemoteConfigManager() {
    SetExecutionOrder(EXECUTION_ORDER);
}

void RemoteConfigManager::Init() {
    if (!remoteConfigData) {
        // An instance made without its template has no table; it still has
        // to finish so the loading scene can go on.
        engine::Log::Error("RemoteConfigManager has no remote config table; using an empty one");
        remoteConfigData = std::make_shared<RemoteConfigData>();
    }
    // Runs before the fetch switch is tested, so both paths start from the defaults.
    remoteConfigData->SetDefaultValue();
    if (!remoteConfigData->isGetRemoteConfig) {
        // With the fetch switched off the module stays null and no event is raised here, so a
        // waiting caller has to look at the status as well.
        fetchStatus_ = RemoteFetchStatus::FetchFinish;
        return;
    }
    // Set before the module starts, so a fetch that ended inside the module's Init would not have
    // its final status overwritten. The module is also stored first, because OnRemoteConfigFetched
    // reads it through the member.
    fetchStatus_ = RemoteFetchStatus::Fetching;
    remoteConfigModule = std::make_unique<FirebaseRemoteConfig>(*this);
    remoteConfigModule->Init();
}

// The pointer leads into the live dictionary, so the getters copy the value out instead of keeping
// it.
const RemoteConfigValue* RemoteConfigManager::Find(std::string_view key) const {
    if (remoteConfigData) {
        const auto& dict = remoteConfigData->RemoteConfigDict;
        if (auto it = dict.find(key); it != dict.end()) {
            return &it->second;
        }
    }
    NotFound(key);
    return nullptr;
}

int32_t RemoteConfigManager::GetInt(std::string_view key) const {
    const RemoteConfigValue* found = Find(key);
    if (found == nullptr) {
        return 0;
    }
    // The stored type must match exactly, with no conversion: a key holding the bool true gives an
    // error line and 0 here, not 1.
    if (const auto* v = std::get_if<int32_t>(found)) {
        return *v;
    }
    WrongType(key, "INT");
    return 0;
}

bool RemoteConfigManager::GetBool(std::string_view key) const {
    const RemoteConfigValue* found = Find(key);
    if (found == nullptr) {
        return false;
    }
    if (const auto* v = std::get_if<bool>(found)) {
        return *v;
    }
    WrongType(key, "BOOL");
    return false;
}

std::string RemoteConfigManager::GetString(std::string_view key) const {
    const RemoteConfigValue* found = Find(key);
    if (found == nullptr) {
        return {};
    }
    if (const auto* v = std::get_if<std::string>(found)) {
        return *v;
    }
    WrongType(key, "STRING");
    return {};
}

int32_t RemoteConfigManager::GetAndTrackInt(std::string_view key) {
    // With a module the table is bypassed, so until OnRemoteConfigFetched has stored the value
    // this can differ from GetInt for the same key.
    const int32_t value = remoteConfigModule ? remoteConfigModule->GetIntValue(key) : GetInt(key);
    Track(key, std::to_string(value));
    return value;
}

bool RemoteConfigManager::GetAndTrackBool(std::string_view key) {
    const bool value = remoteConfigModule ? remoteConfigModule->GetBoolValue(key) : GetBool(key);
    Track(key, RemoteConfigText::BoolText(value));
    return value;
}

std::string RemoteConfigManager::GetAndTrackString(std::string_view key) {
    std::string value = remoteConfigModule ? remoteConfigModule->GetStringValue(key) : GetString(key);
    Track(key, value);
    return value;
}

void RemoteConfigManager::OnRemoteConfigFetched(bool isSuccess) {
    if (isSuccess && remoteConfigData) {
        for (RemoteConfigEntry& entry : remoteConfigData->RemoteConfigList) {
            if (remoteConfigModule) {
                // Checked before the tracked read, so a rejected value is neither logged as in use
                // nor stored. The entry and the dictionary keep what they had, and the loop goes
                // on to the next key.
                if (const std::string problem = remoteConfigModule->ValueProblem(entry.key, entry.type);
                    !problem.empty()) {
                    engine::Log::Warning(RemoteConfigPayload::Warning(entry.key, problem));
                    continue;
                }
            }
            switch (entry.type) {
            case RemoteConfigType::BOOL: {
                const bool v = GetAndTrackBool(entry.key);
                entry.SetValue(v);
                // The local has the entry's exact type, which selects the matching variant
                // alternative that GetBool later looks for.
                remoteConfigData->RemoteConfigDict[entry.key] = v;
                break;
            }
            case RemoteConfigType::INT: {
                const int32_t v = GetAndTrackInt(entry.key);
                entry.SetValue(v);
                remoteConfigData->RemoteConfigDict[entry.key] = v;
                break;
            }
            case RemoteConfigType::STRING: {
                std::string v = GetAndTrackString(entry.key);
                // The entry gets its copy before the string is moved into the dictionary; in the
                // other order it could receive an emptied string.
                entry.SetValue(v);
                remoteConfigData->RemoteConfigDict[entry.key] = std::move(v);
                break;
            }
            }
        }
    }
    // Raised after the loop, so listeners already read the new values, and raised on failure too,
    // with IsSuccess false and the table unchanged.
    _remoteConfigFetchedEvent.IsSuccess = isSuccess;
    Core::EventManager::Instance().Raise(_remoteConfigFetchedEvent);
}

} // namespace Zelmar::RemoteConfig
