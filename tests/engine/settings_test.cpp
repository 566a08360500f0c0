#include "engine/settings.hpp"

#include "engine/log.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::StoredSettings;
using testsupport::ReadFileText;
using testsupport::TempDir;
using testsupport::WriteFileText;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoredSettings::Reset();
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        StoredSettings::Reset();
    }

    fs::path File() const { return dir.path() / "settings.json"; }
    fs::path Backup() const { return dir.path() / "settings.json.bak"; }
    fs::path Tmp() const { return dir.path() / "settings.json.tmp"; }

    // Leaves a file holding coin=1 and a backup holding coin=0.
    void SaveTwoGenerations() {
        StoredSettings::Open(dir.path());
        StoredSettings::SetInt("coin", 0);
        ASSERT_TRUE(StoredSettings::Save());
        StoredSettings::SetInt("coin", 1);
        ASSERT_TRUE(StoredSettings::Save());
        StoredSettings::Reset();
        log->lines.clear();
    }

    TempDir dir;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(StoredSettingsTest, RoundTripKeepsValuesAndTheirKinds) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 250);
    StoredSettings::SetInt("lowest", std::numeric_limits<int32_t>::min());
    StoredSettings::SetInt("highest", std::numeric_limits<int32_t>::max());
    StoredSettings::SetString("skin_state", "[\"0\",\"1\"]");
    StoredSettings::SetString("empty", "");
    StoredSettings::SetString("digits", "42");
    ASSERT_TRUE(StoredSettings::Save());

    StoredSettings::Reset();
    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    StoredSettings::Open(dir.path());

    EXPECT_EQ(StoredSettings::GetInt("coin"), 250);
    EXPECT_EQ(StoredSettings::GetInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(StoredSettings::GetInt("highest"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(StoredSettings::GetString("skin_state"), "[\"0\",\"1\"]");
    ASSERT_NE(StoredSettings::Find("empty"), nullptr);
    EXPECT_EQ(StoredSettings::GetString("empty", "default"), "");
    // A string of digits stays a string.
    ASSERT_NE(StoredSettings::Find("digits"), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::string>(*StoredSettings::Find("digits")));
    EXPECT_EQ(StoredSettings::GetInt("digits", -1), -1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(StoredSettingsTest, WrongKindReadGivesTheDefaultButTheValueStays) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetString("coin", "12");
    StoredSettings::SetInt("skin", 3);

    EXPECT_EQ(StoredSettings::GetInt("coin", 7), 7);
    EXPECT_EQ(StoredSettings::GetString("skin", "none"), "none");
    EXPECT_TRUE(StoredSettings::HasKey("coin"));
    EXPECT_EQ(StoredSettings::Find("missing"), nullptr);
    ASSERT_NE(StoredSettings::Find("coin"), nullptr);
    EXPECT_EQ(std::get<std::string>(*StoredSettings::Find("coin")), "12");

    // Setting the other kind replaces the value and its kind.
    StoredSettings::SetInt("coin", 5);
    EXPECT_EQ(StoredSettings::GetInt("coin", 7), 5);
    EXPECT_EQ(StoredSettings::GetString("coin", "x"), "x");
}

TEST_F(StoredSettingsTest, DeleteKeyAndDeleteAll) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("a", 1);
    StoredSettings::SetInt("b", 2);
    StoredSettings::DeleteKey("a");
    StoredSettings::DeleteKey("never-there");
    EXPECT_FALSE(StoredSettings::HasKey("a"));
    EXPECT_TRUE(StoredSettings::HasKey("b"));
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("b"));
}

TEST_F(StoredSettingsTest, FreshDirectoryIsCreatedAndStartsEmptyWithoutAnError) {
    const fs::path nested = dir.path() / "a" / "b";
    StoredSettings::Open(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(StoredSettings::Directory(), nested);
    EXPECT_EQ(StoredSettings::FilePath(), nested / "settings.json");
    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    EXPECT_TRUE(StoredSettings::Save());
    EXPECT_TRUE(fs::exists(nested / "settings.json"));
}

TEST_F(StoredSettingsTest, SaveKeepsThePreviousFileAsTheBackup) {
    SaveTwoGenerations();
    StoredSettings::Open(dir.path());
    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 1);
    EXPECT_NE(ReadFileText(Backup()).find("\"coin\": 0"), std::string::npos) << ReadFileText(Backup());
    EXPECT_FALSE(fs::exists(Tmp()));
}

TEST_F(StoredSettingsTest, MissingFileIsRestoredFromTheBackupWithOneErrorLine) {
    SaveTwoGenerations();
    fs::remove(File());

    StoredSettings::Open(dir.path());

    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "missing"), 1);
}

TEST_F(StoredSettingsTest, CorruptFileIsKeptAsideAndTheBackupUsed) {
    const std::string cases[] = {
        "not json at all",
        "",
        "{\"coin\": 3",    // cut short
        "[1, 2, 3]",       // not an object
        "{\"coin\": 1.5}", // values must be integers or strings
        "{\"coin\": true}",
        "{\"coin\": {\"a\": 1}}",
        "{\"coin\": 2147483648}", // beyond 32 bits
        "{\"coin\": -2147483649}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("content: " + text);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        SaveTwoGenerations();
        WriteFileText(File(), text);

        StoredSettings::Open(dir.path());

        EXPECT_EQ(StoredSettings::GetInt("coin", -1), 0);
        EXPECT_EQ(log->Count(LogLevel::Error), 1);
        EXPECT_EQ(log->Count(LogLevel::Error, "corrupt"), 1);
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(ReadFileText(dir.path() / "settings.json.corrupt-1"), text);
        StoredSettings::Reset();
    }
}

TEST_F(StoredSettingsTest, EachCorruptFileGetsItsOwnName) {
    StoredSettings::Open(dir.path());
    StoredSettings::Reset();
    WriteFileText(File(), "first");
    StoredSettings::Open(dir.path());
    WriteFileText(File(), "second");
    StoredSettings::Open(dir.path());

    EXPECT_EQ(ReadFileText(dir.path() / "settings.json.corrupt-1"), "first");
    EXPECT_EQ(ReadFileText(dir.path() / "settings.json.corrupt-2"), "second");
    // No backup: defaults, one error line per open.
    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    EXPECT_EQ(log->Count(LogLevel::Error, "corrupt"), 2);
}

TEST_F(StoredSettingsTest, CorruptFileAndCorruptBackupFallBackToDefaults) {
    WriteFileText(File(), "{oops");
    WriteFileText(Backup(), "[]");

    StoredSettings::Open(dir.path());

    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFileText(dir.path() / "settings.json.corrupt-1"), "{oops");
    EXPECT_EQ(ReadFileText(dir.path() / "settings.json.bak.corrupt-1"), "[]");
    // The next save starts a clean pair again.
    StoredSettings::SetInt("coin", 4);
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Reset();
    StoredSettings::Open(dir.path());
    EXPECT_EQ(StoredSettings::GetInt("coin"), 4);
}

TEST_F(StoredSettingsTest, SaveInterruptedBeforeTheRenameLeavesTheFileIntact) {
    SaveTwoGenerations();
    // What a crash mid-write leaves: a half-written temporary beside the file.
    WriteFileText(Tmp(), "{\"coin\": 9");

    StoredSettings::Open(dir.path());

    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 1);
    EXPECT_FALSE(fs::exists(Tmp()));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    StoredSettings::SetInt("coin", 2);
    EXPECT_TRUE(StoredSettings::Save());
}

TEST_F(StoredSettingsTest, DirectoryBlockedByAFileMakesSaveFail) {
    WriteFileText(dir.path() / "plain-file", "x");
    const fs::path blocked = dir.path() / "plain-file" / "save";

    StoredSettings::Open(blocked);
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    StoredSettings::SetInt("coin", 1);
    log->lines.clear();

    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    // Values stay in memory for a later try.
    EXPECT_EQ(StoredSettings::GetInt("coin"), 1);
}

TEST_F(StoredSettingsTest, UnwritableTemporaryMakesSaveFailAndKeepsTheOldFile) {
    SaveTwoGenerations();
    StoredSettings::Open(dir.path());
    const std::string before = ReadFileText(File());
    // A non-empty folder where the temporary file must go cannot be written
    // over, even by root.
    fs::create_directories(Tmp() / "inside");
    StoredSettings::SetInt("coin", 99);

    EXPECT_FALSE(StoredSettings::Save());

    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFileText(File()), before);
}

TEST_F(StoredSettingsTest, SaveWithoutADirectoryReportsFailure) {
    StoredSettings::SetInt("coin", 1);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);
}

class DefaultDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Remember("XDG_DATA_HOME", xdg);
        Remember("HOME", home);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg);
        Restore("HOME", home);
    }
    static void Remember(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) {
            slot = v;
        }
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> xdg, home;
};

TEST_F(DefaultDirectoryTest, FollowsXdgDataHomeElseHome) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(StoredSettings::DefaultDirectory(), fs::path("/data/xdg/starhop"));

    // Empty or relative values are not valid base directories.
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(StoredSettings::DefaultDirectory(), fs::path("/home/player/.local/share/starhop"));
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(StoredSettings::DefaultDirectory(), fs::path("/home/player/.local/share/starhop"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(StoredSettings::DefaultDirectory(), fs::path("/home/player/.local/share/starhop"));
}

} // namespace
