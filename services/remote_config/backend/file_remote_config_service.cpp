/*
 * Turns the outcome of reading a local file into a load result: a failed read or a refused
 * document becomes an error with its reason, a parsed document becomes values, and each path hands
 * its result to the continuation once.
 */
#include "services/remote_config/backend/file_remote_config_service.hpp"

#include "services/remote_config/backend/remote_config_document.hpp"

namespace Zelmar::RemoteConfig {

void FileRemoteConfigService::Load(LoadDone done) {
    reader_.Read(path_, maxBytes_,
                 Guard<platform::FileFetch::Result>(
                     [this, done = std::move(done)](platform::FileFetch::Result read) {
                         LoadResult result;
                         std::string error;
                         if (!read.ok) {
                             result.kind = LoadResult::Kind::Error;
                             result.detail = read.error;
                         } else if (RemoteConfigDocument::Parse(read.body, result.values, error)) {
                             result.kind = LoadResult::Kind::Values;
                         } else {
                             result.kind = LoadResult::Kind::Error;
                             // Parse reports only what is wrong with the text, so the path is put
                             // in front to say which file it was.
                             result.detail = path_.string() + ": " + error;
                         }
                         done(std::move(result));
                     }));
}

} // namespace Zelmar::RemoteConfig
