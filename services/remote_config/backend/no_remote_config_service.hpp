#pragma once

#include "services/remote_config/backend/remote_config_service_base.hpp"

namespace Zelmar::RemoteConfig {

// No source given: every fetch ends at once as a failure, and the in-app
// defaults stay in force.
class NoRemoteConfigService final : public RemoteConfigServiceBase {
protected:
    void Load(LoadDone done) override;
};

} // namespace Zelmar::RemoteConfig
