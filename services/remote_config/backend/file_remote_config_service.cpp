#include "services/remote_config/backend/file_remote_config_service.hpp"

#include "services/remote_config/backend/remote_config_document.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Zelmar::RemoteConfig {

void FileRemoteConfigService::Load(LoadDone done) {
    LoadResult result;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        result.kind = LoadResult::Kind::Error;
        result.detail = "cannot read " + path_.string() + ": " + std::strerror(errno);
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (RemoteConfigDocument::Parse(text.str(), result.values, error)) {
            result.kind = LoadResult::Kind::Values;
        } else {
            result.kind = LoadResult::Kind::Error;
            result.detail = path_.string() + ": " + error;
        }
    }
    // Answered next frame like a network source, never inside Fetch.
    PostGuarded([done = std::move(done), result = std::move(result)] { done(result); });
}

} // namespace Zelmar::RemoteConfig
