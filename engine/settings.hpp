#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value store of integers and strings ("stored settings").
// Values live in memory; Save() writes them to one file in the save
// directory atomically (temporary file in the same folder, fsync, rename,
// fsync of the folder) and keeps the previous file as "<file>.bak". Open()
// reads the file; a missing, unreadable or corrupt file falls back to the
// backup, else to empty settings, with one error line. An unusable file
// (corrupt, unreadable, or a folder, FIFO or device in its place) is moved
// aside to "<file>.corrupt-<n>" so nothing is silently lost and nothing
// blocks the game; what cannot be moved makes the saves go to
// "settings-fallback.json" instead. Never throws. The file operations go
// through the installed FileSystem; without one nothing is read or written.
class StoredSettings final {
public:
    using Value = std::variant<int32_t, std::string>;

    // Binds the store to `directory` (created if needed) and loads it.
    static void Open(const std::filesystem::path& directory);
    // Drops every value, unbinds the file and forgets the written listener (tests).
    static void Reset();
    static const std::filesystem::path& Directory();
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetString(std::string_view key, std::string_view value);
    // The stored value as it is, whatever its kind (nullptr when absent), so
    // a reader can tell a wrong-kind value from a missing one.
    static const Value* Find(std::string_view key);

    // Keeps a copy of the text the values were loaded from as the next free
    // "settings.json.corrupt-<n>", once per Open, before a value the game
    // cannot use is replaced by its default and saved. The copy's path, or
    // nothing when no copy was needed (already kept, nothing loaded) or it
    // could not be written (then with an error line naming `reason`).
    static std::optional<std::filesystem::path> KeepLoadedFileAside(std::string_view reason);

    // Writes the file now, after any save still being written in the
    // background; false (with an error line) if it could not.
    static bool Save();
    // Hands the values as they are now to the save writer thread, which
    // writes them as Save does, off the caller's frame; a newer hand-over
    // replaces one not yet started. False only when nothing can be written
    // (no directory, values that cannot be encoded); a failed write is
    // logged on the main thread at the next frame or call.
    static bool SaveInBackground();
    // Blocks until every save handed to the writer is on disk.
    static void WaitForWrites();
    // Called on the main thread after each save that reached the file (a
    // background one at the start of a later frame); the browser copies the
    // save folder to its lasting store then. An empty function removes it.
    static void SetWrittenListener(std::function<void()> listener);

    // Default save directory: the installed file system's user data folder
    // for "starhop" ($XDG_DATA_HOME/starhop, else ~/.local/share/starhop on
    // Linux); "starhop-data" when no file system is installed.
    static std::filesystem::path DefaultDirectory();
};

} // namespace engine
