#pragma once

#include "services/remote_config/backend/remote_config_service_base.hpp"

#include "platform/http/http_client.hpp"
#include "platform/http/http_request.hpp"

#include <string>

namespace Zelmar::RemoteConfig {

// Fetches the values with an HTTP GET: a 2xx answer carries the JSON object,
// 429 with Retry-After means throttled until then, anything else is an error.
class HttpRemoteConfigService final : public RemoteConfigServiceBase {
public:
    // `limits` gives the time-outs and the body limit; its url is replaced.
    HttpRemoteConfigService(std::string url, platform::HttpRequest limits);

protected:
    void Load(LoadDone done) override;
    // Unavailable when this libcurl cannot speak the URL's scheme.
    DependencyStatus CheckDependencyStatus() const override;

private:
    LoadResult Interpret(const platform::HttpResponse& response) const;

    platform::HttpRequest request_;
    // Last, so it is shut down before the rest of this object goes.
    platform::HttpClient client_;
};

} // namespace Zelmar::RemoteConfig
