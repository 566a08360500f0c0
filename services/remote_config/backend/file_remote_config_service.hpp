#pragma once

#include "services/remote_config/backend/remote_config_service_base.hpp"

#include <filesystem>

namespace Zelmar::RemoteConfig {

// Reads the values from a local JSON file in the server's format, so a run
// can be tuned without a server.
class FileRemoteConfigService final : public RemoteConfigServiceBase {
public:
    explicit FileRemoteConfigService(std::filesystem::path path) : path_(std::move(path)) {}

protected:
    void Load(LoadDone done) override;

private:
    std::filesystem::path path_;
};

} // namespace Zelmar::RemoteConfig
