#pragma once

#include "services/remote_config/i_remote_config.hpp"
#include "services/remote_config/remote_config_data.hpp"
#include "services/remote_config/remote_config_fetched.hpp"
#include "services/remote_config/remote_fetch_status.hpp"

#include "core/singleton.hpp"
#include "core/singleton_attribute.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace Zelmar::RemoteConfig {

// The game's typed settings: authored defaults, replaced by the server's
// values when the start-up fetch succeeds. Read with the getter of the key's
// type; wait for FetchStatus() == FetchFinish or for RemoteConfigFetched.
class RemoteConfigManager final : public Core::Singleton<RemoteConfigManager> {
public:
    static inline const Core::SingletonAttribute SINGLETON_ATTRIBUTE{"RemoteConfigManager", true};
    static constexpr int EXECUTION_ORDER = -4999;

    RemoteConfigManager();

    void Init() override;

    RemoteFetchStatus FetchStatus() const { return fetchStatus_; }

    // Not found: an error line and 0 / false / "".
    int32_t GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // The back-end's value, with a "<color=cyan>key = value</color>" line.
    int32_t GetAndTrackInt(std::string_view key);
    bool GetAndTrackBool(std::string_view key);
    std::string GetAndTrackString(std::string_view key);

    // From the back-end when the fetch has ended.
    void OnRemoteConfigFetched(bool isSuccess);

    // The table in use; never null after Init.
    const RemoteConfigData& Data() const { return *remoteConfigData; }

    // Authored reference, set by the template before the manager wakes.
    std::shared_ptr<RemoteConfigData> remoteConfigData;
    // Absent when the fetch is switched off.
    std::unique_ptr<IRemoteConfig> remoteConfigModule;

private:
    friend class FirebaseRemoteConfig;

    // The live value, or nullptr after the not-found error line.
    const RemoteConfigValue* Find(std::string_view key) const;

    RemoteFetchStatus fetchStatus_ = RemoteFetchStatus::NotFetch;
    RemoteConfigFetched _remoteConfigFetchedEvent;
};

} // namespace Zelmar::RemoteConfig
