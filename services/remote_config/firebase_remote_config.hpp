#pragma once

#include "services/remote_config/backend/dependency_status.hpp"
#include "services/remote_config/backend/i_remote_config_service.hpp"
#include "services/remote_config/i_remote_config.hpp"

#include "engine/object.hpp"

#include <memory>

namespace Zelmar::RemoteConfig {

class RemoteConfigManager;

// The remote-configuration back-end over the Firebase Remote Config service:
// dependency check → in-app defaults → fetch → activate, each step resuming
// on the main thread, ending in the manager's OnRemoteConfigFetched.
class FirebaseRemoteConfig final : public IRemoteConfig {
public:
    // The service chosen by RemoteConfigSource.
    explicit FirebaseRemoteConfig(RemoteConfigManager& manager);
    FirebaseRemoteConfig(RemoteConfigManager& manager, std::unique_ptr<IRemoteConfigService> service);
    FirebaseRemoteConfig(const FirebaseRemoteConfig&) = delete;
    FirebaseRemoteConfig& operator=(const FirebaseRemoteConfig&) = delete;

    void Init() override;
    // The server value read as a 64-bit integer and narrowed to its low 32 bits.
    int32_t GetIntValue(std::string_view key) override;
    std::string GetStringValue(std::string_view key) override;
    bool GetBoolValue(std::string_view key) override;
    std::string ValueProblem(std::string_view key, RemoteConfigType type) override;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isFirebaseInitialized = false;
    engine::Ref<RemoteConfigManager> remoteConfigManager;

private:
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(FetchTaskStatus task);
    // FetchStatus first, so listeners of the event already see FetchFinish.
    void EndFetch(bool isSuccess);

    std::unique_ptr<IRemoteConfigService> service_;
};

} // namespace Zelmar::RemoteConfig
