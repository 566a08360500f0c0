// The stored settings reach the disk only through the installed FileSystem.
#include "engine/file_system.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"
#include "platform/files/linux_file_system.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::StoredSettings;

// The Linux file system with a journal of the calls, and failures on demand.
class JournalFileSystem final : public engine::FileSystem {
public:
    // Calls are noted by file name alone, so the expected lists do not depend on where the
    // temporary folder lies.
    engine::FileRead ReadFile(const fs::path& path, size_t maxBytes) override {
        calls.push_back("read " + path.filename().string());
        return real.ReadFile(path, maxBytes);
    }
    bool WriteNewFile(const fs::path& path, std::string_view text, std::string& error,
                      const std::function<void()>& written) override {
        calls.push_back("write " + path.filename().string());
        // Refused before the real file system is asked, so a failed write leaves nothing on the
        // disk.
        if (failWrites) {
            error = "cannot create " + path.filename().string() + ": the disk is full";
            return false;
        }
        return real.WriteNewFile(path, text, error, written);
    }
    bool SyncDirectory(const fs::path& directory, std::string& error) override {
        calls.push_back("sync folder");
        // Noted first and then refused, so the journal shows that the flush was tried.
        if (failSync) {
            error = "not supported here";
            return false;
        }
        return real.SyncDirectory(directory, error);
    }
    // A made-up path that is only compared, never created.
    fs::path UserDataDirectory(std::string_view application) override {
        return "/users/data/" + std::string(application);
    }
    // The steps of a save go into the same list as the file calls, which fixes their order
    // relative to each other.
    void SaveStopPoint(std::string_view step, int /*saveNumber*/) override {
        calls.push_back("stop point " + std::string(step));
    }

    platform::LinuxFileSystem real;
    std::vector<std::string> calls;
    bool failWrites = false;
    bool failSync = false;
};

class FileSystemSeamTest : public ::testing::Test {
protected:
    // The settings are static and would carry values over from an earlier test, so they are
    // emptied before the journal goes in.
    void SetUp() override {
        StoredSettings::Reset();
        engine::FileSystem::Install(&files);
        engine::Log::AddSink(log);
    }
    // The installed pointer leads to a member of this fixture. The shared Linux file system must
    // be back in place before that member is destroyed.
    void TearDown() override {
        StoredSettings::Reset();
        engine::Log::RemoveSink(log);
        engine::FileSystem::Install(&platform::LinuxFileSystem::Shared());
    }

    JournalFileSystem files;
    testsupport::TempDir dir;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(FileSystemSeamTest, ASaveIsWrittenFlushedRenamedAndItsFolderFlushed) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 3);
    // Opening may already have called the file system; only the calls of the save are to be
    // compared.
    files.calls.clear();
    ASSERT_TRUE(StoredSettings::Save());
    // The text goes to a temporary name and is renamed after it is synced, so settings.json is not
    // replaced by a half-written file. The folder is flushed last, since it holds the new name.
    EXPECT_EQ(files.calls, (std::vector<std::string>{"write settings.json.tmp", "stop point temp-written",
                                                     "stop point temp-synced", "stop point renamed",
                                                     "sync folder", "stop point folder-synced"}));
    // Drops the values in memory, so the 3 read below can only come from the disk.
    StoredSettings::Reset();
    StoredSettings::Open(dir.path());
    EXPECT_EQ(StoredSettings::GetInt("coin"), 3);
}

TEST_F(FileSystemSeamTest, AFailedWriteFailsTheSaveWithTheSystemsWords) {
    StoredSettings::Open(dir.path());
    files.failWrites = true;
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_TRUE(log->Contains("the disk is full"));
    // The failed save must not leave a file under the final name.
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
}

TEST_F(FileSystemSeamTest, AFolderThatCannotBeFlushedStillKeepsTheSave) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 4);
    files.failSync = true;
    EXPECT_TRUE(StoredSettings::Save());
    // By the time the folder is flushed the file is already renamed, so a refusal there costs a
    // warning and not the save.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "could not flush the directory"), 1);
    EXPECT_TRUE(log->Contains("not supported here"));
}

TEST_F(FileSystemSeamTest, TheDefaultFolderIsTheFileSystemsUserDataFolder) {
    // The installed file system supplies the root and the settings supply the application name,
    // "starhop".
    EXPECT_EQ(StoredSettings::DefaultDirectory(), fs::path("/users/data/starhop"));
}

TEST_F(FileSystemSeamTest, WithoutAFileSystemNothingIsReadOrWrittenAndTheSaveSaysSo) {
    // Null uninstalls the journal. Opening and setting a value must still work then; only the save
    // reports failure.
    engine::FileSystem::Install(nullptr);
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 5);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_TRUE(log->Contains("no file system is installed"));
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
}

} // namespace
