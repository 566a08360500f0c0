/*
 * Checks the URL's scheme, sends the GET and sorts the answer into values, throttled, canceled or
 * error. The request is built once in the constructor and reused by each load; the answer is
 * interpreted inside the client's callback, and error results name the URL they came from.
 */
#include "services/remote_config/backend/http_remote_config_service.hpp"

#include "services/remote_config/backend/remote_config_document.hpp"
#include "services/remote_config/backend/retry_after.hpp"


namespace Zelmar::RemoteConfig {

HttpRemoteConfigService::HttpRemoteConfigService(std::string url, platform::HttpRequest limits)
    : request_(std::move(limits)) {
    request_.url = std::move(url);
}

DependencyStatus HttpRemoteConfigService::CheckDependencyStatus() const {
    const std::string_view url = request_.url;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || !platform::HttpClient::SupportsScheme(url.substr(0, colon))) {
        return DependencyStatus::UnavailableMissing;
    }
    return DependencyStatus::Available;
}

void HttpRemoteConfigService::Load(LoadDone done) {
    client_.Get(request_,
                Guard<platform::HttpResponse>(
                    [this, done = std::move(done)](platform::HttpResponse r) { done(Interpret(r)); }));
}

// The order of the tests matters: status and body are looked at only once the outcome is
// Completed, and 429 comes before the 2xx test, which would turn it into a plain error and lose
// the end of the throttling.
HttpRemoteConfigService::LoadResult
HttpRemoteConfigService::Interpret(const platform::HttpResponse& response) const {
    LoadResult result;
    const std::string where = "GET " + request_.url + ": ";
    if (response.outcome == platform::HttpOutcome::Cancelled) {
        result.kind = LoadResult::Kind::Canceled;
        return result;
    }
    if (response.outcome != platform::HttpOutcome::Completed) {
        result.kind = LoadResult::Kind::Error;
        result.detail = where + platform::HttpOutcomeName(response.outcome) + " (" + response.error + ")";
        return result;
    }
    if (response.status == 429) {
        const std::string* header = response.Header("retry-after");
        // Read on the game's wall clock, simulated or not, like every other
        // time of the fetch record.
        const std::optional<engine::DateTime> until =
            header ? RetryAfter::Until(*header, engine::WallClock::Now()) : std::nullopt;
        // An absent header and one that gives no time both fall through to an error, since a
        // throttled result needs an end time to report.
        if (until) {
            result.kind = LoadResult::Kind::Throttled;
            result.throttledUntil = *until;
            return result;
        }
        result.kind = LoadResult::Kind::Error;
        result.detail = where + "HTTP 429 without a usable Retry-After";
        return result;
    }
    if (response.status < 200 || response.status > 299) {
        result.kind = LoadResult::Kind::Error;
        result.detail = where + "HTTP " + std::to_string(response.status);
        return result;
    }
    std::string error;
    // A 2xx answer with an empty body, such as a 204, ends here as an error, because empty text is
    // not JSON.
    if (!RemoteConfigDocument::Parse(response.body, result.values, error)) {
        result.kind = LoadResult::Kind::Error;
        result.detail = where + error;
        return result;
    }
    result.kind = LoadResult::Kind::Values;
    return result;
}

} // namespace Zelmar::RemoteConfig
