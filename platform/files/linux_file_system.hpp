#pragma once

#include "engine/file_system.hpp"

namespace platform {

// The engine's file operations on Linux (POSIX calls, so failures carry the
// system's own words). Also reads STARHOP_SAVE_STOP_AT ("<step>" or
// "<step>:<n>" for the n-th save of the run) for the kill test.
class LinuxFileSystem final : public engine::FileSystem {
public:
    // The one instance the program and the tests install.
    static LinuxFileSystem& Shared();

    engine::FileRead ReadFile(const std::filesystem::path& path, size_t maxBytes) override;
    bool WriteNewFile(const std::filesystem::path& path, std::string_view text, std::string& error,
                      const std::function<void()>& written) override;
    bool SyncDirectory(const std::filesystem::path& directory, std::string& error) override;
    // $XDG_DATA_HOME/<application> (absolute values only), else
    // ~/.local/share/<application> by $HOME or the password database, else
    // "<application>-data" in the working folder.
    std::filesystem::path UserDataDirectory(std::string_view application) override;
    void SaveStopPoint(std::string_view step, int saveNumber) override;
};

} // namespace platform
