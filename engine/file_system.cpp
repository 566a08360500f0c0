#include "engine/file_system.hpp"

#include <atomic>

namespace engine {

namespace {

// Read by the save writer thread too.
std::atomic<FileSystem*>& Installed() {
    static std::atomic<FileSystem*> installed{nullptr};
    return installed;
}

} // namespace

void FileSystem::Install(FileSystem* fileSystem) {
    Installed().store(fileSystem);
}

FileSystem* FileSystem::Current() {
    return Installed().load();
}

} // namespace engine
