#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What a read of one whole file found.
struct FileRead {
    enum class Status { Ok, Missing, NotRegular, Unreadable, TooLarge };
    Status status = Status::Missing;
    // Why the file could not be read (the system's words), else empty.
    std::string reason;
    std::string text;
};

// The few file operations whose durability or lookup differs between
// platforms. The engine names files and decides what to keep (backups, what
// is moved aside) through the standard library; what it cannot do portably
// (flush to storage, flush a folder, find the user's data folder, read
// without waiting on a FIFO) goes through this interface, which the platform
// back-end installs before the game opens its stored settings.
class FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    // Reads the whole regular file at `path`, never waiting (a FIFO with no
    // writer is NotRegular) and never more than `maxBytes` (TooLarge).
    virtual FileRead ReadFile(const std::filesystem::path& path, size_t maxBytes) = 0;
    // Creates `path`, which must not exist, writes `text` and flushes it to
    // storage, so that once this returns true the contents survive a power
    // cut. `written` runs between the write and the flush. On failure nothing
    // stays at `path` and `error` says what failed.
    virtual bool WriteNewFile(const std::filesystem::path& path, std::string_view text, std::string& error,
                              const std::function<void()>& written = {}) = 0;
    // Flushes the folder's entries (a rename into it) to storage.
    virtual bool SyncDirectory(const std::filesystem::path& directory, std::string& error) = 0;
    // The folder where `application` keeps the user's data.
    virtual std::filesystem::path UserDataDirectory(std::string_view application) = 0;
    // A test hook of the kill test: a run told to stop at `step` of its
    // `saveNumber`-th save ends here at once, as a crash would. Nothing by
    // default.
    virtual void SaveStopPoint(std::string_view /*step*/, int /*saveNumber*/) {}

    // `fileSystem` must outlive its use; nullptr uninstalls.
    static void Install(FileSystem* fileSystem);
    // The installed file system, or nullptr.
    static FileSystem* Current();
};

} // namespace engine
