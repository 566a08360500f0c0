/*
 * Runs the start-up chain over service_ and tells the manager how it ended. Init checks the
 * dependencies, InitializeFirebase hands over the table's defaults, and FetchDataAsync follows
 * only if the table asks for it. FetchComplete activates a successful fetch before EndFetch
 * reports it. The getters read straight from the service, so what they return depends on how far
 * the chain has come.
 */
#include "services/remote_config/firebase_remote_config.hpp"

#include "services/remote_config/remote_config_manager.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "services/remote_config/remote_config_text.hpp"

#include "engine/log.hpp"

namespace Zelmar::RemoteConfig {

FirebaseRemoteConfig::FirebaseRemoteConfig(RemoteConfigManager& manager)
    : FirebaseRemoteConfig(manager, RemoteConfigSource::CreateService()) {}

FirebaseRemoteConfig::FirebaseRemoteConfig(RemoteConfigManager& manager,
                                           std::unique_ptr<IRemoteConfigService> service)
    : remoteConfigManager(&manager), service_(std::move(service)) {}

void FirebaseRemoteConfig::Init() {
    // The callbacks capture a plain this. That holds because this object owns the service, and
    // RemoteConfigServiceBase drops pending callbacks when destroyed; another service must do the
    // same.
    service_->CheckDependencies([this](DependencyStatus status) {
        dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            InitializeFirebase();
            return;
        }
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           DependencyStatusName(status));
        // No fetch will follow, so the chain is ended here and the manager still hears of it.
        EndFetch(false);
    });
}

void FirebaseRemoteConfig::InitializeFirebase() {
    RemoteConfigManager* manager = remoteConfigManager.Get();
    if (manager == nullptr) {
        return;
    }
    IRemoteConfigService::Defaults defaults;
    const RemoteConfigData& data = manager->Data();
    defaults.reserve(data.RemoteConfigList.size());
    for (const RemoteConfigEntry& entry : data.RemoteConfigList) {
        // The text goes over as authored; it is converted only when a getter asks for a type.
        defaults.emplace_back(entry.key, entry.defaultValue);
    }
    service_->SetDefaults(std::move(defaults), [this] {
        engine::Log::Info("RemoteConfig configured and ready!");
        isFirebaseInitialized = true;
        // Looked up again because this runs later, when the manager may be gone. With
        // isGetRemoteConfig off, the chain stops here without EndFetch.
        RemoteConfigManager* m = remoteConfigManager.Get();
        if (m != nullptr && m->Data().isGetRemoteConfig) {
            FetchDataAsync();
        }
    });
}

void FirebaseRemoteConfig::FetchDataAsync() {
    // In RemoteConfigServiceBase a cache time of 0 means the source is asked even right after a
    // success.
    service_->Fetch(0.0, [this](FetchTaskStatus task) { FetchComplete(task); });
}

void FirebaseRemoteConfig::FetchComplete(FetchTaskStatus task) {
    // The task status is only logged; the outcome is decided by the service's fetch record below.
    switch (task) {
    case FetchTaskStatus::Canceled:
        engine::Log::Info("Fetch canceled.");
        break;
    case FetchTaskStatus::Faulted:
        engine::Log::Info("Fetch encountered an error.");
        break;
    case FetchTaskStatus::Completed:
        engine::Log::Info("Fetch completed successfully!");
        break;
    }
    const ConfigInfo info = service_->Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
        // EndFetch waits for the activation, so that listeners reading a key get the new values.
        // The flag is ignored: a successful fetch counts as success even if nothing new was
        // activated.
        service_->Activate([this](bool) {
            engine::Log::Info("Remote data loaded and ready (last fetch time " +
                              RemoteConfigText::DateTimeText(service_->Info().fetchTime) + ").");
            EndFetch(true);
        });
        break;
    case LastFetchStatus::Failure:
        switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
            engine::Log::Info("Fetch throttled until " +
                              RemoteConfigText::DateTimeText(info.throttledEndTime));
            break;
        case FetchFailureReason::Error:
            engine::Log::Info("Fetch failed for unknown reason");
            break;
        // RemoteConfigServiceBase gives this reason for a canceled fetch or a missing source,
        // which the task status has already logged.
        case FetchFailureReason::Invalid:
            break;
        }
        EndFetch(false);
        break;
    case LastFetchStatus::Pending:
        engine::Log::Info("Latest Fetch call still pending.");
        EndFetch(false);
        break;
    }
}

void FirebaseRemoteConfig::EndFetch(bool isSuccess) {
    RemoteConfigManager* manager = remoteConfigManager.Get();
    if (manager == nullptr) {
        return;
    }
    manager->fetchStatus_ = RemoteFetchStatus::FetchFinish;
    manager->OnRemoteConfigFetched(isSuccess);
}

// For example, 4294967301 is 2^32 + 5 and comes back as 5.
int32_t FirebaseRemoteConfig::GetIntValue(std::string_view key) {
    // Converting to a narrower integer keeps the low bits (C++20).
    return static_cast<int32_t>(service_->GetValue(key).LongValue());
}

std::string FirebaseRemoteConfig::GetStringValue(std::string_view key) {
    return service_->GetValue(key).StringValue();
}

bool FirebaseRemoteConfig::GetBoolValue(std::string_view key) {
    return service_->GetValue(key).BooleanValue();
}

} // namespace Zelmar::RemoteConfig

namespace Zelmar::RemoteConfig {

std::string FirebaseRemoteConfig::ValueProblem(std::string_view key, RemoteConfigType type) {
    const ConfigValue value = service_->GetValue(key);
    // GetValue falls back to the defaults, so the source must be checked: a bad default is not
    // reported here but by the authoring check.
    return value.Source() == ValueSource::RemoteValue ? value.ProblemAs(type) : std::string();
}

} // namespace Zelmar::RemoteConfig
