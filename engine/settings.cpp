#include "engine/settings.hpp"

#include "engine/file_system.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* FILE_NAME = "settings.json";
// Where the settings go when something that cannot be moved away sits at
// FILE_NAME: the game still saves, under a name of its own.
constexpr const char* FALLBACK_FILE_NAME = "settings-fallback.json";
// How many kept-aside copies of one name are looked through for a free one.
constexpr int MAX_ASIDE_COPIES = 1000;
// Names a temporary may take when the usual one is taken by something that
// cannot be moved.
constexpr int MAX_TEMPORARY_NAMES = 4;
// A stored-settings file is a few kilobytes; anything far larger is not ours
// and is not read into memory.
constexpr size_t MAX_FILE_BYTES = 4u << 20;

using Values = std::map<std::string, StoredSettings::Value, std::less<>>;

struct SettingsState {
    fs::path directory;
    std::string fileName = FILE_NAME;
    Values values;
    // The text the values were loaded from, kept so that a value the game
    // cannot use is preserved on disk before the default replaces it.
    std::string loadedText;
    bool loadedTextKeptAside = false;
    // True when the file at FilePath() is known good (loaded or written by
    // us), and may become the backup. Anything else is never linked over it.
    bool fileTrusted = false;
    int savesStarted = 0;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Log lines of the save writer thread: sinks run on the main thread only, so
// the writer's lines wait here until the main thread passes them on.
struct WriterReports {
    std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

WriterReports& Reports() {
    static WriterReports reports;
    return reports;
}

thread_local bool onWriterThread = false;

void EmitReports() {
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        std::lock_guard lock(Reports().mutex);
        lines.swap(Reports().lines);
    }
    for (const auto& [level, text] : lines) {
        Log::Write(level, text);
    }
}

void Report(LogLevel level, const std::string& text) {
    if (!onWriterThread) {
        Log::Write(level, text);
        return;
    }
    {
        std::lock_guard lock(Reports().mutex);
        Reports().lines.emplace_back(level, text);
    }
    MainThread::Post(EmitReports);
}

bool WriteText(const std::string& text);

// Told of every save that reached the file, on the main thread.
std::function<void()>& WrittenListener() {
    static std::function<void()> listener;
    return listener;
}

void NotifyWritten() {
    if (!onWriterThread) {
        if (WrittenListener()) {
            WrittenListener()();
        }
        return;
    }
    MainThread::Post([] {
        if (WrittenListener()) {
            WrittenListener()();
        }
    });
}

// One thread that writes handed-over saves in order, so the fsyncs of a save
// never hold up a frame. While it writes, it alone touches the file part of
// the state (file name, trust, save count); every main-thread call that
// reads or changes those first waits for it to be idle.
class SaveWriter final {
public:
    ~SaveWriter() {
        {
            std::unique_lock lock(mutex_);
            // A save handed over just before exit is still written.
            idle_.wait(lock, [this] { return !pending_ && !busy_; });
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // A newer text replaces one not yet started: only the latest matters.
    void Hand(std::string text) {
#ifdef STARHOP_NO_THREADS
        // A build without threads (the browser's) writes on the caller's
        // frame; its files live in memory until copied to lasting storage.
        WriteText(text);
        return;
#endif
        {
            std::lock_guard lock(mutex_);
            pending_ = std::move(text);
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Loop(); });
            }
        }
        wake_.notify_all();
    }

    // Waits until nothing is being written; `dropPending` forgets a save not
    // yet started (the caller is about to write newer values itself).
    void WaitIdle(bool dropPending) {
        std::unique_lock lock(mutex_);
        if (dropPending) {
            pending_.reset();
        }
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
    }

private:
    void Loop() {
        onWriterThread = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || pending_; });
            if (!pending_) {
                return;
            }
            std::string text = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            WriteText(text);
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::string> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

SaveWriter& Writer() {
    // Made after State(), so destroyed (and joined) before it.
    State();
    static SaveWriter writer;
    return writer;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

fs::path BackupPath(const fs::path& file) {
    return WithSuffix(file, ".bak");
}

fs::path TmpPath(const fs::path& file, int attempt) {
    return WithSuffix(file, attempt == 0 ? std::string(".tmp") : ".tmp-" + std::to_string(attempt + 1));
}

std::string Name(const fs::path& p) {
    return p.filename().string();
}

const char* KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::symlink:
        return "a link";
    default:
        return "not a regular file";
    }
}

// What is at `path` itself (a link is not followed); not_found when nothing,
// none (with `error` set) when it cannot be examined.
fs::file_type TypeAt(const fs::path& path, std::error_code& error) {
    const fs::file_status status = fs::symlink_status(path, error);
    if (error && status.type() == fs::file_type::not_found) {
        error.clear();
    }
    return error ? fs::file_type::none : status.type();
}

// Lets the kill test stop the process at a named step of a save, so it can
// prove that every moment of a save leaves a loadable file.
void StopPointForTests(const char* step) {
    if (FileSystem* files = FileSystem::Current()) {
        files->SaveStopPoint(step, State().savesStarted);
    }
}

enum class LoadStatus { Ok, Missing, NotRegular, Unreadable, Corrupt };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::string reason; // why it is unusable
    std::string text;
    Values values;
};

// The file system's read carries the system's own words for a failure.
LoadResult ReadFile(const fs::path& path) {
    LoadResult r;
    FileSystem* files = FileSystem::Current();
    if (files == nullptr) {
        r.status = LoadStatus::Unreadable;
        r.reason = "no file system is installed";
        return r;
    }
    FileRead read = files->ReadFile(path, MAX_FILE_BYTES);
    r.reason = std::move(read.reason);
    switch (read.status) {
    case FileRead::Status::Ok:
        r.status = LoadStatus::Ok;
        r.text = std::move(read.text);
        break;
    case FileRead::Status::Missing:
        r.status = LoadStatus::Missing;
        break;
    case FileRead::Status::NotRegular:
        r.status = LoadStatus::NotRegular;
        break;
    case FileRead::Status::Unreadable:
        r.status = LoadStatus::Unreadable;
        break;
    case FileRead::Status::TooLarge:
        r.status = LoadStatus::Corrupt;
        break;
    }
    return r;
}

// The file is one JSON object whose members are the keys; a JSON integer is
// an int value and a JSON string a string value, so the kind survives the
// round trip. Anything else makes the whole file corrupt: a half-understood
// file must not be partly loaded and then overwritten by the next save.
void Parse(LoadResult& r) {
    r.status = LoadStatus::Corrupt;
    nlohmann::json doc = nlohmann::json::parse(r.text, nullptr, false);
    if (doc.is_discarded()) {
        r.reason = "not valid JSON";
        return;
    }
    if (!doc.is_object()) {
        r.reason = "not a JSON object";
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            r.values.emplace(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                r.reason = "value of \"" + key + "\" is out of range";
                return;
            }
            r.values.emplace(key, static_cast<int32_t>(v));
        } else if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                r.reason = "value of \"" + key + "\" is out of range";
                return;
            }
            r.values.emplace(key, static_cast<int32_t>(v));
        } else {
            r.reason = "value of \"" + key + "\" is neither an integer nor a string";
            return;
        }
    }
    r.status = LoadStatus::Ok;
}

LoadResult Load(const fs::path& path) {
    LoadResult r = ReadFile(path);
    if (r.status == LoadStatus::Ok) {
        Parse(r);
    }
    return r;
}

// Anything at `path`, or something that cannot be examined.
bool Exists(const fs::path& path) {
    std::error_code error;
    return TypeAt(path, error) != fs::file_type::not_found;
}

// A regular file, or a link to one (which the rename replaces by the file).
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}

// Moves whatever is at `path` (file, folder, FIFO, device node, link) to the
// first free "<name>.corrupt-<n>"; the new path, or nullopt with `error` set.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        fs::path target = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (Exists(target)) {
            continue;
        }
        std::error_code renameError;
        fs::rename(path, target, renameError);
        if (!renameError) {
            return target;
        }
        error = renameError.message();
        return std::nullopt;
    }
    error = "every name up to corrupt-" + std::to_string(MAX_ASIDE_COPIES) + " is taken";
    return std::nullopt;
}

// Makes `path` free for a new file: a leftover file or link is removed, any
// other thing is moved aside. False (with `what` saying why) if it stays.
bool ClearWay(const fs::path& path, std::string& what) {
    std::error_code examined;
    const fs::file_type type = TypeAt(path, examined);
    if (examined) {
        what = Name(path) + " cannot be examined: " + examined.message();
        return false;
    }
    if (type == fs::file_type::not_found) {
        return true;
    }
    if (type == fs::file_type::regular || type == fs::file_type::symlink) {
        std::error_code removed;
        fs::remove(path, removed);
        if (!removed) {
            return true;
        }
        what = Name(path) + " cannot be removed: " + removed.message();
        return false;
    }
    std::string error;
    if (auto aside = MoveAside(path, error)) {
        Report(LogLevel::Warning, "Stored settings: " + Name(path) + " was " + KindOf(type) +
                                      "; kept aside as " + Name(*aside));
        return true;
    }
    what = Name(path) + " is " + KindOf(type) + " and cannot be moved aside: " + error;
    return false;
}

// "is corrupt (why), kept as X" or "is corrupt (why) and could not be moved
// aside (error)"; the words say what was found and what was done.
std::string KeepAside(const fs::path& path, const LoadResult& r, bool& moved) {
    std::string text;
    switch (r.status) {
    case LoadStatus::NotRegular:
        text = "is not a regular file (" + r.reason + ")";
        break;
    case LoadStatus::Unreadable:
        text = "cannot be read (" + r.reason + ")";
        break;
    default:
        text = "is corrupt (" + r.reason + ")";
        break;
    }
    std::string error;
    if (auto aside = MoveAside(path, error)) {
        moved = true;
        text += ", kept as " + Name(*aside);
    } else {
        moved = false;
        text += " and could not be moved aside (" + error + ")";
    }
    return text;
}

// Writes `text` to a new file at `path` (which must not exist) and flushes
// it; false with `what` set.
bool WriteNewFile(const fs::path& path, const std::string& text, std::string& what, bool isSave) {
    FileSystem* files = FileSystem::Current();
    if (files == nullptr) {
        what = "cannot create " + Name(path) + ": no file system is installed";
        return false;
    }
    const bool written = files->WriteNewFile(path, text, what, [isSave] {
        if (isSave) {
            StopPointForTests("temp-written");
        }
    });
    if (written && isSave) {
        StopPointForTests("temp-synced");
    }
    return written;
}

// Temporaries left by saves that stopped before their rename: the file they
// were meant to replace is still whole, so they go.
void ClearLeftoverTemporaries(const fs::path& file) {
    for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES; ++attempt) {
        const fs::path tmp = TmpPath(file, attempt);
        std::error_code examined;
        const fs::file_type type = TypeAt(tmp, examined);
        if (examined || type == fs::file_type::not_found) {
            continue;
        }
        const bool plain = type == fs::file_type::regular || type == fs::file_type::symlink;
        std::string what;
        if (ClearWay(tmp, what)) {
            if (plain) {
                Log::Warning("Stored settings: discarded " + Name(tmp) + " left by an interrupted save");
            }
        } else {
            Log::Warning("Stored settings: " + what + "; saves use another temporary name");
        }
    }
}

} // namespace

void StoredSettings::Open(const fs::path& directory) {
    WaitForWrites();
    SettingsState& s = State();
    s.values.clear();
    s.loadedText.clear();
    s.loadedTextKeptAside = false;
    s.fileTrusted = false;
    s.fileName = FILE_NAME;
    s.directory = directory;
    if (FileSystem::Current() == nullptr) {
        Log::Error("Stored settings: no file system is installed; starting with defaults, and nothing is saved");
        return;
    }

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("Stored settings: cannot create the directory " + directory.string() + ": " +
                   ec.message() + "; starting with defaults");
        return;
    }

    const fs::path primary = directory / FILE_NAME;
    const fs::path fallback = directory / FALLBACK_FILE_NAME;
    ClearLeftoverTemporaries(primary);

    LoadResult main = Load(primary);
    if (main.status == LoadStatus::Ok) {
        s.values = std::move(main.values);
        s.loadedText = std::move(main.text);
        s.fileTrusted = true;
        return;
    }

    std::vector<std::string> notes;
    bool problem = false;
    if (main.status == LoadStatus::Missing) {
        notes.emplace_back("is missing");
    } else {
        problem = true;
        bool moved = false;
        notes.push_back(KeepAside(primary, main, moved));
        if (!moved) {
            // Whatever sits at the usual name stays; saves go elsewhere so
            // neither it nor the player's progress is lost.
            s.fileName = FALLBACK_FILE_NAME;
            notes.push_back("saving to " + Name(fallback) + " instead");
        }
    }

    // Newest first: a fallback file is what an earlier run saved while the
    // usual name was blocked, so it is newer than the usual backup.
    ClearLeftoverTemporaries(fallback);
    const fs::path candidates[] = {fallback, BackupPath(fallback), BackupPath(primary)};
    bool loaded = false;
    bool anyFound = false;
    for (const fs::path& path : candidates) {
        LoadResult r = Load(path);
        if (r.status == LoadStatus::Missing) {
            continue;
        }
        anyFound = true;
        if (r.status == LoadStatus::Ok) {
            s.values = std::move(r.values);
            s.loadedText = std::move(r.text);
            s.fileTrusted = path == FilePath();
            loaded = true;
            if (path == fallback) {
                notes.push_back("read " + Name(path));
            } else {
                problem = true;
                notes.push_back("restored from the backup " + Name(path));
            }
            break;
        }
        problem = true;
        bool moved = false;
        notes.push_back((path == fallback ? "" : "the backup ") + Name(path) + " " +
                        KeepAside(path, r, moved));
    }
    if (!loaded) {
        if (!problem) {
            Log::Info("Stored settings: none yet in " + directory.string() + "; starting with defaults");
            return;
        }
        notes.emplace_back(anyFound ? "starting with defaults" : "no backup; starting with defaults");
    }
    std::string message = "Stored settings file " + primary.string() + " ";
    for (size_t i = 0; i < notes.size(); ++i) {
        message += (i == 0 ? "" : "; ") + notes[i];
    }
    if (problem) {
        Log::Error(message);
    } else {
        Log::Info(message);
    }
}

void StoredSettings::Reset() {
    WrittenListener() = nullptr;
    Writer().WaitIdle(true);
    EmitReports();
    SettingsState& s = State();
    s.values.clear();
    s.directory.clear();
    s.fileName = FILE_NAME;
    s.loadedText.clear();
    s.loadedTextKeptAside = false;
    s.fileTrusted = false;
}

const fs::path& StoredSettings::Directory() {
    return State().directory;
}

fs::path StoredSettings::FilePath() {
    Writer().WaitIdle(false);
    const SettingsState& s = State();
    return s.directory.empty() ? fs::path() : s.directory / s.fileName;
}

bool StoredSettings::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void StoredSettings::DeleteKey(std::string_view key) {
    auto& values = State().values;
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
    }
}

void StoredSettings::DeleteAll() {
    State().values.clear();
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
    const Value* v = Find(key);
    if (const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr) {
        return *i;
    }
    return defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* v = Find(key);
    if (const std::string* str = v ? std::get_if<std::string>(v) : nullptr) {
        return *str;
    }
    return std::string(defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    auto& values = State().values;
    if (auto it = values.find(key); it != values.end()) {
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    auto& values = State().values;
    if (auto it = values.find(key); it != values.end()) {
        it->second = std::string(value);
    } else {
        values.emplace(std::string(key), std::string(value));
    }
}

const StoredSettings::Value* StoredSettings::Find(std::string_view key) {
    auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

std::optional<fs::path> StoredSettings::KeepLoadedFileAside(std::string_view reason) {
    // The writer may be moving things aside under the same names.
    WaitForWrites();
    SettingsState& s = State();
    if (s.directory.empty() || s.loadedText.empty() || s.loadedTextKeptAside) {
        return std::nullopt;
    }
    const fs::path file = s.directory / FILE_NAME;
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        const fs::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (Exists(target)) {
            continue;
        }
        std::string what;
        if (!WriteNewFile(target, s.loadedText, what, false)) {
            Log::Error("Stored settings: could not keep a copy of the loaded file (" + std::string(reason) +
                       "): " + what);
            return std::nullopt;
        }
        s.loadedTextKeptAside = true;
        return target;
    }
    Log::Error("Stored settings: could not keep a copy of the loaded file (" + std::string(reason) +
               "): every name up to corrupt-" + std::to_string(MAX_ASIDE_COPIES) + " is taken");
    return std::nullopt;
}

namespace {

// The values as the file holds them; nothing (with an error line) if they
// cannot be encoded.
std::optional<std::string> Encode(const Values& values) {
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& entry : values) {
            const std::string& key = entry.first;
            std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
        }
        // Invalid UTF-8 in a string is replaced rather than aborting the save.
        std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        return text;
    } catch (const std::exception& e) {
        Log::Error("Stored settings: could not encode the values: " + std::string(e.what()));
        return std::nullopt;
    }
}

// The atomic write of `text` to the bound file: temporary, fsync, backup
// link, rename, fsync of the folder. Runs on the main thread or the writer.
bool WriteText(const std::string& text) {
    SettingsState& s = State();
    ++s.savesStarted;
    fs::path file = s.directory / s.fileName;
    auto fail = [&](const std::string& what) {
        Report(LogLevel::Error, "Stored settings: could not save " + file.string() + ": " + what);
        return false;
    };

    FileSystem* files = FileSystem::Current();
    if (files == nullptr) {
        return fail("no file system is installed");
    }
    std::error_code ec;
    fs::create_directories(s.directory, ec);
    if (ec) {
        return fail("cannot create the directory: " + ec.message());
    }
    // A temporary name taken by something that cannot be moved away (a
    // folder someone left there) gives way to the next name.
    fs::path tmp;
    std::string problems;
    for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES && tmp.empty(); ++attempt) {
        const fs::path candidate = TmpPath(file, attempt);
        std::string what;
        if (!ClearWay(candidate, what)) {
            problems += (problems.empty() ? "" : "; ") + what;
            continue;
        }
        if (WriteNewFile(candidate, text, what, true)) {
            tmp = candidate;
        } else {
            problems += (problems.empty() ? "" : "; ") + what;
        }
    }
    if (tmp.empty()) {
        return fail(problems);
    }

    // Something other than a file at the settings' own name is moved aside;
    // what cannot be moved sends this and later saves to the fallback name.
    if (!IsRegularFile(file) && Exists(file)) {
        std::string what;
        if (ClearWay(file, what)) {
            s.fileTrusted = false;
        } else if (s.fileName != FALLBACK_FILE_NAME) {
            Report(LogLevel::Error, "Stored settings: " + what + "; saving to " +
                                        std::string(FALLBACK_FILE_NAME) + " instead");
            s.fileName = FALLBACK_FILE_NAME;
            s.fileTrusted = false;
            file = s.directory / s.fileName;
        } else {
            std::error_code ignored;
            fs::remove(tmp, ignored);
            return fail(what);
        }
    }

    // The previous file becomes the backup through a hard link, so the file
    // itself never goes missing. Only a file known to be good is backed up:
    // an unreadable one must never replace a good backup. A backup that
    // cannot be made costs the backup, never the save.
    const fs::path backup = BackupPath(file);
    if (s.fileTrusted && IsRegularFile(file)) {
        std::string what;
        if (!ClearWay(backup, what)) {
            Report(LogLevel::Warning, "Stored settings: no backup this time: " + what);
        } else if (std::error_code linkError; fs::create_hard_link(file, backup, linkError), linkError) {
            // A file system without hard links: the file itself becomes the
            // backup, and a crash before the rename below leaves only the
            // backup, which the next start restores.
            const bool noLinks = linkError == std::errc::operation_not_permitted ||
                                 linkError == std::errc::operation_not_supported ||
                                 linkError == std::errc::too_many_links; // the browser's in-memory file system
            std::error_code moveError;
            if (noLinks) {
                fs::rename(file, backup, moveError);
            }
            if (!noLinks || moveError) {
                Report(LogLevel::Warning, "Stored settings: no backup this time: cannot link " +
                                              Name(backup) + ": " + linkError.message());
            }
        }
        StopPointForTests("backup-kept");
    }
    if (std::error_code renameError; fs::rename(tmp, file, renameError), renameError) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return fail("cannot replace the file: " + renameError.message());
    }
    s.fileTrusted = true;
    StopPointForTests("renamed");
    std::string syncError;
    if (!files->SyncDirectory(s.directory, syncError)) {
        // The data is written and renamed; only its durability across a power
        // cut is in doubt, so the save still counts.
        Report(LogLevel::Warning, "Stored settings: could not flush the directory " + s.directory.string() +
                                      ": " + syncError);
    }
    StopPointForTests("folder-synced");
    NotifyWritten();
    return true;
}

} // namespace

bool StoredSettings::Save() {
    Writer().WaitIdle(true);
    EmitReports();
    SettingsState& s = State();
    if (s.directory.empty()) {
        Log::Warning("Stored settings: not bound to a directory; nothing written");
        return false;
    }
    const std::optional<std::string> text = Encode(s.values);
    return text && WriteText(*text);
}

bool StoredSettings::SaveInBackground() {
    EmitReports();
    SettingsState& s = State();
    if (s.directory.empty()) {
        Log::Warning("Stored settings: not bound to a directory; nothing written");
        return false;
    }
    std::optional<std::string> text = Encode(s.values);
    if (!text) {
        return false;
    }
    Writer().Hand(std::move(*text));
    return true;
}

void StoredSettings::SetWrittenListener(std::function<void()> listener) {
    WrittenListener() = std::move(listener);
}

void StoredSettings::WaitForWrites() {
    Writer().WaitIdle(false);
    EmitReports();
}

fs::path StoredSettings::DefaultDirectory() {
    if (FileSystem* files = FileSystem::Current()) {
        return files->UserDataDirectory("starhop");
    }
    return fs::path("starhop-data");
}

} // namespace engine
