/*
 * Remembers one program-wide choice of source for the remote values and builds the matching
 * service on request. Set sorts the text into a kind, and the limits and an optional factory are
 * stored beside it. CreateService reads this state when called, so a later change affects only
 * services created after it.
 */
#include "services/remote_config/remote_config_source.hpp"

#include "services/remote_config/backend/file_remote_config_service.hpp"
#include "services/remote_config/backend/http_remote_config_service.hpp"
#include "services/remote_config/backend/no_remote_config_service.hpp"
#include "services/remote_config/remote_config_text.hpp"

namespace Zelmar::RemoteConfig {

namespace {

struct SourceState {
    RemoteConfigSource::Kind kind = RemoteConfigSource::Kind::None;
    std::string location;
    platform::HttpRequest limits;
    RemoteConfigSource::Factory factory;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
SourceState& State() {
    static SourceState state;
    return state;
}

} // namespace

void RemoteConfigSource::Set(std::string urlOrFile) {
    SourceState& s = State();
    const std::string lowered = RemoteConfigText::ToLower(urlOrFile.substr(0, 8));
    if (urlOrFile.empty()) {
        s.kind = Kind::None;
    } else if (lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0) {
        s.kind = Kind::Http;
    } else {
        s.kind = Kind::File;
    }
    // Moved last, because the tests above still read the text.
    s.location = std::move(urlOrFile);
}

RemoteConfigSource::Kind RemoteConfigSource::GetKind() {
    return State().kind;
}

const std::string& RemoteConfigSource::Location() {
    return State().location;
}

void RemoteConfigSource::SetHttpLimits(platform::HttpRequest limits) {
    State().limits = std::move(limits);
}

const platform::HttpRequest& RemoteConfigSource::HttpLimits() {
    return State().limits;
}

void RemoteConfigSource::SetServiceFactory(Factory factory) {
    State().factory = std::move(factory);
}

std::unique_ptr<IRemoteConfigService> RemoteConfigSource::CreateService() {
    const SourceState& s = State();
    // A factory takes precedence, but one that returns null falls through to the stored kind.
    if (s.factory) {
        if (auto service = s.factory()) {
            return service;
        }
    }
    switch (s.kind) {
    case Kind::Http:
        return std::make_unique<HttpRemoteConfigService>(s.location, s.limits);
    case Kind::File:
        return std::make_unique<FileRemoteConfigService>(s.location, s.limits.maxBodyBytes);
    case Kind::None:
        break;
    }
    return std::make_unique<NoRemoteConfigService>();
}

void RemoteConfigSource::Reset() {
    State() = SourceState{};
}

} // namespace Zelmar::RemoteConfig
