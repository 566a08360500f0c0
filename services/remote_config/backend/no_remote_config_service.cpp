/*
 * Answers each load with NoSource, without reading anything.
 */
#include "services/remote_config/backend/no_remote_config_service.hpp"

#include "engine/log.hpp"

namespace Zelmar::RemoteConfig {

void NoRemoteConfigService::Load(LoadDone done) {
    engine::Log::Info("Remote config: no source given (--remote-config); the in-app defaults stay");
    LoadResult result;
    result.kind = LoadResult::Kind::NoSource;
    // Posted rather than called directly, so that the continuation does not run inside Load.
    PostGuarded([done = std::move(done), result = std::move(result)] { done(result); });
}

} // namespace Zelmar::RemoteConfig
