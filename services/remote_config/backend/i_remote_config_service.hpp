#pragma once

#include "services/remote_config/backend/config_info.hpp"
#include "services/remote_config/backend/config_value.hpp"
#include "services/remote_config/backend/dependency_status.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelmar::RemoteConfig {

// The remote-configuration SDK as the game sees it. Every asynchronous call
// answers through a continuation that runs on the main thread (posted with
// engine::MainThread::Post), never inside the call itself.
class IRemoteConfigService {
public:
    using Defaults = std::vector<std::pair<std::string, std::string>>;

    virtual ~IRemoteConfigService() = default;

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Values for keys the server does not define.
    virtual void SetDefaults(Defaults defaults, std::function<void()> done) = 0;
    // Asks the source for fresh values unless the last successful fetch is
    // younger than `cacheExpirationSeconds` (0: always ask). Fetched values
    // wait for Activate.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the fetched values the ones GetValue reads; true when they
    // replaced something.
    virtual void Activate(std::function<void(bool activated)> done) = 0;
    // The activated server value, else the in-app default, else empty.
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

} // namespace Zelmar::RemoteConfig
