/*
 * Drives the static StoredSettings store against real files in a temporary directory. A typical
 * test opens the directory, sets values, saves, resets the store and opens it again, then checks
 * the values, the files left on disk and the lines logged. Three names matter throughout:
 * settings.json, its .bak backup holding the previous save, and the .tmp file that a save goes
 * through. Later tests damage or block those names, save in the background, and check the default
 * directory and the written listener. Because the store outlives each test, it has to be reset
 * between them.
 */
#include "engine/settings.hpp"

#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::StoredSettings;
using testsupport::ReadFileText;
using testsupport::TempDir;
using testsupport::WriteFileText;

namespace {

// Gives each test its own directory and a memory log sink, with the store reset on both sides.
class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store's state is static, so values or a bound directory from an earlier test would
        // otherwise still be there.
        StoredSettings::Reset();
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        // Unhooked here so that later tests do not log into this test's sink.
        engine::Log::RemoveSink(log);
        StoredSettings::Reset();
    }

    fs::path File() const { return dir.path() / "settings.json"; }
    fs::path Backup() const { return dir.path() / "settings.json.bak"; }
    fs::path Tmp() const { return dir.path() / "settings.json.tmp"; }

    // Leaves a file holding coin=1 and a backup holding coin=0.
    void SaveTwoGenerations() {
        StoredSettings::Open(dir.path());
        // The first save writes 0; the second turns that file into the backup and writes 1. Tests
        // can then tell from the value alone which copy was loaded.
        StoredSettings::SetInt("coin", 0);
        ASSERT_TRUE(StoredSettings::Save());
        StoredSettings::SetInt("coin", 1);
        ASSERT_TRUE(StoredSettings::Save());
        // Drops the values in memory, so the next Open has to read them from disk.
        StoredSettings::Reset();
        // Starts the log counts at zero, so a test sees only what its own calls log.
        log->lines.clear();
    }

    TempDir dir;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(StoredSettingsTest, RoundTripKeepsValuesAndTheirKinds) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 250);
    // Both ends of the 32-bit range must survive the trip through text.
    StoredSettings::SetInt("lowest", std::numeric_limits<int32_t>::min());
    StoredSettings::SetInt("highest", std::numeric_limits<int32_t>::max());
    StoredSettings::SetString("skin_state", "[\"0\",\"1\"]");
    StoredSettings::SetString("empty", "");
    StoredSettings::SetString("digits", "42");
    ASSERT_TRUE(StoredSettings::Save());

    StoredSettings::Reset();
    // Proves that memory is empty, so the values checked below can only have come from the file.
    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    StoredSettings::Open(dir.path());

    EXPECT_EQ(StoredSettings::GetInt("coin"), 250);
    EXPECT_EQ(StoredSettings::GetInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(StoredSettings::GetInt("highest"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(StoredSettings::GetString("skin_state"), "[\"0\",\"1\"]");
    // GetString alone could not tell a stored empty string from a missing key without a default;
    // Find returns null only for the latter.
    ASSERT_NE(StoredSettings::Find("empty"), nullptr);
    EXPECT_EQ(StoredSettings::GetString("empty", "default"), "");
    // A string of digits stays a string.
    ASSERT_NE(StoredSettings::Find("digits"), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::string>(*StoredSettings::Find("digits")));
    // The text "42" is not converted on reading: GetInt sees a string and gives the default, -1.
    EXPECT_EQ(StoredSettings::GetInt("digits", -1), -1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(StoredSettingsTest, WrongKindReadGivesTheDefaultButTheValueStays) {
    StoredSettings::Open(dir.path());
    StoredSettings::SetString("coin", "12");
    StoredSettings::SetInt("skin", 3);

    // The default 7 differs from the stored "12", so a silent conversion would show up as 12.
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
    // Deleting a key that was not set is allowed and leaves the others alone.
    StoredSettings::DeleteKey("never-there");
    EXPECT_FALSE(StoredSettings::HasKey("a"));
    EXPECT_TRUE(StoredSettings::HasKey("b"));
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("b"));
}

TEST_F(StoredSettingsTest, FreshDirectoryIsCreatedAndStartsEmptyWithoutAnError) {
    const fs::path nested = dir.path() / "a" / "b";
    // Neither "a" nor "b" exists yet, so Open has to create both levels.
    StoredSettings::Open(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(StoredSettings::Directory(), nested);
    EXPECT_EQ(StoredSettings::FilePath(), nested / "settings.json");
    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    // With no file and no backup this counts as a first start. A missing file beside an existing
    // backup is an error, as a later test shows.
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    EXPECT_TRUE(StoredSettings::Save());
    EXPECT_TRUE(fs::exists(nested / "settings.json"));
}

TEST_F(StoredSettingsTest, SaveKeepsThePreviousFileAsTheBackup) {
    SaveTwoGenerations();
    StoredSettings::Open(dir.path());
    // The default -1 matches neither generation, so a failed load cannot pass for a loaded 0 or 1.
    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 1);
    // The search text includes the space after the colon, so these checks also depend on how the
    // JSON is laid out in the file.
    EXPECT_NE(ReadFileText(Backup()).find("\"coin\": 0"), std::string::npos) << ReadFileText(Backup());
    EXPECT_FALSE(fs::exists(Tmp()));
}

TEST_F(StoredSettingsTest, MissingFileIsRestoredFromTheBackupWithOneErrorLine) {
    SaveTwoGenerations();
    // Only the backup is left, so the value must fall back to the older generation, 0.
    fs::remove(File());

    StoredSettings::Open(dir.path());

    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "missing"), 1);
}

TEST_F(StoredSettingsTest, CorruptFileIsKeptAsideAndTheBackupUsed) {
    // The last two rows sit one step outside the 32-bit range, which runs from -2147483648 to
    // 2147483647. They must be refused as corrupt, not wrapped or clamped.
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
        // Clears the file set aside in the previous round. Otherwise the next one would get the
        // name corrupt-2 and the check for corrupt-1 would read old content.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        SaveTwoGenerations();
        WriteFileText(File(), text);

        StoredSettings::Open(dir.path());

        EXPECT_EQ(StoredSettings::GetInt("coin", -1), 0);
        EXPECT_EQ(log->Count(LogLevel::Error), 1);
        EXPECT_EQ(log->Count(LogLevel::Error, "corrupt"), 1);
        // The bad file is moved, not copied, which leaves its usual name free.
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
    // The first bad file has been moved away by now, so this creates a new settings.json. Its
    // number is 2 because corrupt-1 is taken.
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
    // "[]" is valid JSON but not an object, so the backup is refused as well.
    WriteFileText(Backup(), "[]");

    StoredSettings::Open(dir.path());

    EXPECT_FALSE(StoredSettings::HasKey("coin"));
    // Two bad files still give a single error line for the open.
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
    // Open clears the leftover away without reading a value from it: coin is 1 from the file, not
    // 9, and no error is logged.
    EXPECT_FALSE(fs::exists(Tmp()));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
    StoredSettings::SetInt("coin", 2);
    EXPECT_TRUE(StoredSettings::Save());
}

TEST_F(StoredSettingsTest, DirectoryBlockedByAFileMakesSaveFail) {
    WriteFileText(dir.path() / "plain-file", "x");
    // A path that runs through a regular file cannot be created as a directory, whatever the
    // user's permissions.
    const fs::path blocked = dir.path() / "plain-file" / "save";

    StoredSettings::Open(blocked);
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    StoredSettings::SetInt("coin", 1);
    // Drops the error from Open, so the count below belongs to Save alone.
    log->lines.clear();

    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    // Values stay in memory for a later try.
    EXPECT_EQ(StoredSettings::GetInt("coin"), 1);
}

// Runs `work` on its own thread and waits for it with a wall-time bound: a
// FIFO or a device opened the blocking way would hold the test forever.
void WithinSeconds(int seconds, const std::function<void()>& work) {
    // Shared with the thread, so the promise lives until whichever side finishes last lets go of
    // it.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Detached because joining a stuck thread would wait forever, and destroying a joinable
    // std::thread ends the program. The lambda holds its own copies of work and done.
    std::thread([work, done] {
        work();
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "stored settings blocked for %d s\n", seconds);
        // The stuck thread may still refer to locals of the calling test, so returning would leave
        // it with dangling references. _Exit ends the process at once, without running destructors
        // or exit handlers.
        std::_Exit(1);
    }
}

// Entries other than a regular file that can occupy a settings name. The two folders differ
// because a plain remove deletes an empty folder but fails on one with content; opening a FIFO can
// block, and /dev/zero can be read without end.
enum class Thing { FullFolder, EmptyFolder, Fifo, LinkToDevice, DanglingLink };

const char* ThingName(Thing thing) {
    switch (thing) {
    case Thing::FullFolder:
        return "folder";
    case Thing::EmptyFolder:
        return "empty folder";
    case Thing::Fifo:
        return "FIFO";
    case Thing::LinkToDevice:
        return "link to /dev/zero";
    case Thing::DanglingLink:
        return "dangling link";
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return "";
}

// Replaces whatever is at the path with the given thing. It returns void because the ASSERT_EQ
// inside needs that, and a failed mkfifo leaves only this function, not the calling test.
void Place(Thing thing, const fs::path& at) {
    // Clears the name first, since mkfifo and create_symlink fail on an existing one. A link is
    // removed itself, not its target.
    fs::remove_all(at);
    switch (thing) {
    case Thing::FullFolder:
        fs::create_directories(at / "inside");
        break;
    case Thing::EmptyFolder:
        fs::create_directories(at);
        break;
    case Thing::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
        break;
    case Thing::LinkToDevice:
        fs::create_symlink("/dev/zero", at);
        break;
    case Thing::DanglingLink:
        // Nothing creates the ".nowhere" target, so the link points at a missing path.
        fs::create_symlink(at.string() + ".nowhere", at);
        break;
    }
}

// Whatever sits where the file, the backup or the temporary goes, opening
// and saving finish, the newest good copy is what loads, and the next save
// lands in settings.json.
TEST_F(StoredSettingsTest, SomethingOtherThanAFileInTheWayNeverBlocksNorCostsTheGoodCopy) {
    // Three names times five things gives 15 rounds, each in an emptied directory with a new pair
    // of generations.
    for (const char* where : {"settings.json", "settings.json.bak", "settings.json.tmp"}) {
        for (Thing thing :
             {Thing::FullFolder, Thing::EmptyFolder, Thing::Fifo, Thing::LinkToDevice, Thing::DanglingLink}) {
            SCOPED_TRACE(std::string(ThingName(thing)) + " at " + where);
            fs::remove_all(dir.path());
            fs::create_directories(dir.path());
            SaveTwoGenerations();
            // The backup holds coin=0 here; its exact text is compared after the save.
            const std::string goodBackup = ReadFileText(Backup());
            Place(thing, dir.path() / where);
            const bool atFile = std::string(where) == "settings.json";

            WithinSeconds(10, [this] { StoredSettings::Open(dir.path()); });

            // Putting a thing at settings.json destroys the file with 1, so the backup's 0 loads.
            // At the other two names the file is untouched and 1 loads.
            EXPECT_EQ(StoredSettings::GetInt("coin", -1), atFile ? 0 : 1);
            if (thing != Thing::LinkToDevice && thing != Thing::DanglingLink) {
                // Kept aside, not removed: the log must not say otherwise.
                EXPECT_FALSE(log->Contains("discarded"));
            }
            StoredSettings::SetInt("coin", 5);
            bool saved = false;
            // Capturing saved by reference works because WithinSeconds returns only after the work
            // is done; on a timeout the process ends instead.
            WithinSeconds(10, [&saved] { saved = StoredSettings::Save(); });
            EXPECT_TRUE(saved);
            // symlink_status does not follow links, so a link to a regular file would fail here.
            // The save must replace the link, not write through it.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
            EXPECT_NE(ReadFileText(File()).find("\"coin\": 5"), std::string::npos);
            if (atFile) {
                // The good backup was what loaded; it stays as it was.
                EXPECT_EQ(ReadFileText(Backup()), goodBackup);
            } else {
                // Here the loaded file was good, so the save turns it into the backup, replacing
                // the thing or the older 0.
                EXPECT_NE(ReadFileText(Backup()).find("\"coin\": 1"), std::string::npos)
                    << ReadFileText(Backup());
            }
            // Looked up without following links as well; otherwise a dangling link left at the
            // temporary name would count as absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(Tmp())));
            StoredSettings::Reset();
            StoredSettings::Open(dir.path());
            EXPECT_EQ(StoredSettings::GetInt("coin", -1), 5);
            StoredSettings::Reset();
            // Keeps the "discarded" check of the next round from seeing this round's lines.
            log->lines.clear();
        }
    }
}

TEST_F(StoredSettingsTest, ThingInTheWayIsKeptAsideAndTheLogSaysSo) {
    SaveTwoGenerations();
    Place(Thing::FullFolder, File());
    // Placed before Open, so a single Open has to deal with both the file's name and the
    // temporary's.
    Place(Thing::Fifo, Tmp());

    StoredSettings::Open(dir.path());

    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.json.corrupt-1" / "inside"));
    // The FIFO itself has been renamed, which needs no opening and so cannot block.
    EXPECT_TRUE(fs::is_fifo(dir.path() / "settings.json.tmp.corrupt-1"));
    EXPECT_EQ(log->Count(LogLevel::Error, "not a regular file"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "kept as settings.json.corrupt-1"), 1);
    // A thing at the temporary name costs no settings, so it is a warning, while the one at
    // settings.json is an error.
    EXPECT_EQ(log->Count(LogLevel::Warning, "kept aside as settings.json.tmp.corrupt-1"), 1);
    EXPECT_FALSE(log->Contains("discarded"));
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsKeptAsideNeverMadeTheBackup) {
    SaveTwoGenerations();
    const std::string goodBackup = ReadFileText(Backup());
    // Reading a folder fails with an error, as a damaged disk block would.
    Place(Thing::FullFolder, File());
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 8);
    ASSERT_TRUE(StoredSettings::Save());
    // The folder was moved aside and no good file stood at settings.json, so the save had nothing
    // to rotate. The backup keeps coin=0 and is not replaced by something unreadable.
    EXPECT_EQ(ReadFileText(Backup()), goodBackup);
    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.json.corrupt-1"));

    // The next save makes the written file the backup, as usual.
    StoredSettings::SetInt("coin", 9);
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_NE(ReadFileText(Backup()).find("\"coin\": 8"), std::string::npos);
}

TEST_F(StoredSettingsTest, ThingThatCannotBeMovedSendsTheSavesToTheFallbackName) {
    SaveTwoGenerations();
    // Every name the thing could be moved to is taken.
    for (int n = 1; n <= 1000; ++n) {
        // With numbers 1 to 1000 taken, Open gives up on moving the folder, which must then stay
        // where it is.
        WriteFileText(dir.path() / ("settings.json.corrupt-" + std::to_string(n)), "");
    }
    Place(Thing::FullFolder, File());

    StoredSettings::Open(dir.path());

    // Neither settings.json nor a fallback file can be loaded yet, so the value comes from the
    // backup.
    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 0);
    EXPECT_EQ(log->Count(LogLevel::Error, "could not be moved aside"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "saving to settings-fallback.json instead"), 1);
    StoredSettings::SetInt("coin", 6);
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_EQ(StoredSettings::FilePath(), dir.path() / "settings-fallback.json");
    // The folder and its content are left alone; the save went round it.
    EXPECT_TRUE(fs::is_directory(File() / "inside"));

    StoredSettings::Reset();
    StoredSettings::Open(dir.path());
    // The fallback file with 6 wins over the backup with 0, so a reopen does not lose the later
    // save.
    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 6);

    // Once the thing is gone, the fallback copy is the newest and the saves
    // go back to the usual name.
    fs::remove_all(File());
    StoredSettings::Reset();
    StoredSettings::Open(dir.path());
    EXPECT_EQ(StoredSettings::GetInt("coin", -1), 6);
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_EQ(StoredSettings::FilePath(), File());
}

TEST_F(StoredSettingsTest, ABackupThatCannotBeMadeNeverStopsTheSave) {
    SaveTwoGenerations();
    for (int n = 1; n <= 1000; ++n) {
        // Takes the names the blocked backup could move to, while those for settings.json stay
        // free.
        WriteFileText(dir.path() / ("settings.json.bak.corrupt-" + std::to_string(n)), "");
    }
    Place(Thing::FullFolder, Backup());
    StoredSettings::Open(dir.path());
    StoredSettings::SetInt("coin", 7);

    EXPECT_TRUE(StoredSettings::Save());

    EXPECT_NE(ReadFileText(File()).find("\"coin\": 7"), std::string::npos);
    // Only a warning, because the new values did reach settings.json; what is lost is the previous
    // generation.
    EXPECT_EQ(log->Count(LogLevel::Warning, "no backup this time"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(StoredSettingsTest, BackgroundSavesWriteTheLatestValuesAndReportOnTheMainThread) {
    StoredSettings::Open(dir.path());
    // Placed after Open, which would otherwise have moved it already. This way the background
    // writer meets the FIFO.
    Place(Thing::Fifo, Tmp());
    StoredSettings::SetInt("coin", 1);
    // Each call hands over the values as they are at that moment, so coin is 1 in the first save
    // and 2 in the second.
    ASSERT_TRUE(StoredSettings::SaveInBackground());
    StoredSettings::SetInt("coin", 2);
    ASSERT_TRUE(StoredSettings::SaveInBackground());
    // Values changed after the hand-over are not part of it.
    StoredSettings::SetInt("coin", 3);

    // Must come before the file and the log are read, because the writes run apart from this
    // thread.
    StoredSettings::WaitForWrites();

    // The last hand-over wins: 2, not the earlier 1 nor the 3 that was set afterwards.
    EXPECT_NE(ReadFileText(File()).find("\"coin\": 2"), std::string::npos) << ReadFileText(File());
    // The warning is in the log once WaitForWrites returns, with no MainThread::Drain call needed
    // here.
    EXPECT_EQ(log->Count(LogLevel::Warning, "kept aside as settings.json.tmp.corrupt-1"), 1);
    // A save on the spot comes after the background ones.
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_NE(ReadFileText(File()).find("\"coin\": 3"), std::string::npos);
}

TEST_F(StoredSettingsTest, LoadedTextIsKeptAsideOncePerOpen) {
    // Valid for the store, since "lots" is a string; it is the caller who finds that coin should
    // have been a number. That is why Open does not set it aside itself.
    const std::string text = "{\"coin\": \"lots\", \"level\": 3}";
    WriteFileText(File(), text);
    StoredSettings::Open(dir.path());
    const auto first = StoredSettings::KeepLoadedFileAside("coin is not a number");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, dir.path() / "settings.json.corrupt-1");
    EXPECT_EQ(ReadFileText(*first), text);
    // A second complaint about the same load gets no value back, so one bad file does not pile up
    // copies.
    EXPECT_FALSE(StoredSettings::KeepLoadedFileAside("again").has_value());
    // The file itself stays where it is until the next save.
    EXPECT_EQ(ReadFileText(File()), text);
}

TEST_F(StoredSettingsTest, SaveWithoutADirectoryReportsFailure) {
    // No Open has run and SetUp reset the store, so there is no directory to write to. Setting a
    // value still works in memory.
    StoredSettings::SetInt("coin", 1);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);
}

// Saves and restores the two environment variables the tests change, since the environment is
// shared by the whole process.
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
        // An unset variable leaves the slot empty, so Restore unsets it again and does not set it
        // to an empty string.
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

// HOME is set to a fixed path too, so the fallback result does not depend on who runs the test.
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

TEST_F(StoredSettingsTest, EverySaveThatReachesTheFileIsAnnouncedOnTheMainThread) {
    // Announcements earlier tests' background saves left in the queue.
    engine::MainThread::Drain();
    int announced = 0;
    StoredSettings::Open(dir.path());
    // The listener refers to a local variable, so it must be gone before the test returns; the
    // last Reset sees to that.
    StoredSettings::SetWrittenListener([&] { ++announced; });

    StoredSettings::SetInt("coin", 1);
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_EQ(announced, 1);

    // A background save is announced through the main-thread queue, never
    // from the writer itself.
    StoredSettings::SetInt("coin", 2);
    ASSERT_TRUE(StoredSettings::SaveInBackground());
    StoredSettings::WaitForWrites();
    // The write has finished, but its announcement waits in the queue. It is counted only when
    // Drain runs on this thread.
    EXPECT_EQ(announced, 1);
    engine::MainThread::Drain();
    EXPECT_EQ(announced, 2);

    // A save that fails (unbound, so nowhere to write) is not announced.
    StoredSettings::Reset();
    // Set again because the Reset above dropped it. Without this the count would stay at 2 for the
    // wrong reason.
    StoredSettings::SetWrittenListener([&] { ++announced; });
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_EQ(announced, 2);

    // Reset forgets the listener.
    StoredSettings::Reset();
    StoredSettings::Open(dir.path());
    // This save succeeds, so an unchanged count shows that the listener is gone and not that
    // nothing was written.
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_EQ(announced, 2);
}
