#pragma once

#include "services/remote_config/backend/i_remote_config_service.hpp"

#include "platform/http/http_request.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Zelmar::RemoteConfig {

// Where the remote values come from, chosen once by the application before
// the remote-configuration manager wakes (the --remote-config option).
class RemoteConfigSource final {
public:
    enum class Kind { None, Http, File };
    using Factory = std::function<std::unique_ptr<IRemoteConfigService>()>;

    // "http://…" or "https://…" fetches over HTTP, any other text reads that
    // file, the empty text means no source.
    static void Set(std::string urlOrFile);
    static Kind GetKind();
    static const std::string& Location();

    // Time-outs and body limit of the HTTP source (the defaults otherwise);
    // the file source keeps to the same body limit.
    static void SetHttpLimits(platform::HttpRequest limits);
    static const platform::HttpRequest& HttpLimits();

    // Replaces the choice above with another service (an empty factory
    // restores it).
    static void SetServiceFactory(Factory factory);

    // A new service for the current choice.
    static std::unique_ptr<IRemoteConfigService> CreateService();

    // Back to no source, default limits, no factory.
    static void Reset();

    RemoteConfigSource() = delete;
};

} // namespace Zelmar::RemoteConfig
