#pragma once

#include "services/remote_config/backend/remote_config_service_base.hpp"

#include "platform/http/file_fetch.hpp"

#include <cstddef>
#include <filesystem>

namespace Zelmar::RemoteConfig {

// Reads the values from a local JSON file in the server's format, so a run
// can be tuned without a server. The file is read like a server's answer:
// off the main thread, only when it is a regular file, and no longer than
// the body limit of the HTTP source.
class FileRemoteConfigService final : public RemoteConfigServiceBase {
public:
    FileRemoteConfigService(std::filesystem::path path, std::size_t maxBytes)
        : path_(std::move(path)), maxBytes_(maxBytes) {}

protected:
    void Load(LoadDone done) override;

private:
    std::filesystem::path path_;
    std::size_t maxBytes_;
    // Last, so a read in progress ends before the rest of this object goes.
    platform::FileFetch reader_;
};

} // namespace Zelmar::RemoteConfig
