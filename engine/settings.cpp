#include "engine/settings.hpp"

#include "engine/log.hpp"
#include "engine/main_thread.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string Name(const fs::path& p) {
    return p.filename().string();
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISLNK(mode)) {
        return "a link";
    }
    return "not a regular file";
}

// Kills the process at a named step of a save when STARHOP_SAVE_STOP_AT asks
// for it ("<step>" or "<step>:<n>" for the n-th save of the run), so the
// kill test can prove that every moment of a save leaves a loadable file.
void StopPointForTests(const char* step) {
    static const char* wanted = std::getenv("STARHOP_SAVE_STOP_AT");
    if (wanted == nullptr || *wanted == '\0') {
        return;
    }
    const std::string_view stopAt(wanted);
    const size_t colon = stopAt.find(':');
    if (stopAt.substr(0, colon) != step) {
        return;
    }
    if (colon != std::string_view::npos) {
        const int nth = std::atoi(std::string(stopAt.substr(colon + 1)).c_str());
        if (nth != State().savesStarted) {
            return;
        }
    }
    ::kill(::getpid(), SIGKILL);
}

enum class LoadStatus { Ok, Missing, NotRegular, Unreadable, Corrupt };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::string reason; // why it is unusable
    std::string text;
    Values values;
};

// Reads the whole file through POSIX calls so errors carry errno. The open
// never waits (a FIFO with no writer would hold the game forever) and only
// a regular file is read (a device such as /dev/zero never ends).
LoadResult ReadFile(const fs::path& path) {
    LoadResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        struct stat lst {};
        if (err == ENOENT && ::lstat(path.c_str(), &lst) != 0) {
            r.status = LoadStatus::Missing;
        } else {
            // A dangling link or a socket is a thing in the way, not a file.
            r.status = err == ENOENT || err == ENXIO ? LoadStatus::NotRegular : LoadStatus::Unreadable;
        }
        r.reason = ErrnoText(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        r.status = LoadStatus::Unreadable;
        r.reason = ErrnoText(err);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = LoadStatus::NotRegular;
        r.reason = std::string("it is ") + KindOf(st.st_mode);
        return r;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            r.status = LoadStatus::Unreadable;
            r.reason = ErrnoText(err);
            return r;
        }
        r.text.append(buffer, static_cast<size_t>(n));
        if (r.text.size() > MAX_FILE_BYTES) {
            ::close(fd);
            r.status = LoadStatus::Corrupt;
            r.reason = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
            return r;
        }
    }
    ::close(fd);
    r.status = LoadStatus::Ok;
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

bool Exists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// A regular file, or a link to one (which the rename replaces by the file).
bool IsRegularFile(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Moves whatever is at `path` (file, folder, FIFO, device node, link) to the
// first free "<name>.corrupt-<n>"; the new path, or nullopt with `error` set.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        fs::path target = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (Exists(target)) {
            continue;
        }
        if (::rename(path.c_str(), target.c_str()) == 0) {
            return target;
        }
        error = ErrnoText(errno);
        return std::nullopt;
    }
    error = "every name up to corrupt-" + std::to_string(MAX_ASIDE_COPIES) + " is taken";
    return std::nullopt;
}

// Makes `path` free for a new file: a leftover file or link is removed, any
// other thing is moved aside. False (with `what` saying why) if it stays.
bool ClearWay(const fs::path& path, std::string& what) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        what = Name(path) + " cannot be examined: " + ErrnoText(errno);
        return false;
    }
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        if (::unlink(path.c_str()) == 0) {
            return true;
        }
        what = Name(path) + " cannot be removed: " + ErrnoText(errno);
        return false;
    }
    std::string error;
    if (auto aside = MoveAside(path, error)) {
        Report(LogLevel::Warning, "Stored settings: " + Name(path) + " was " + KindOf(st.st_mode) +
                                      "; kept aside as " + Name(*aside));
        return true;
    }
    what = Name(path) + " is " + KindOf(st.st_mode) + " and cannot be moved aside: " + error;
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

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FsyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes `text` to a new file at `path` (which must not exist) and flushes
// it; false with `what` and errno's text set.
bool WriteNewFile(const fs::path& path, const std::string& text, std::string& what, bool isSave) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        what = "cannot create " + Name(path) + ": " + ErrnoText(errno);
        return false;
    }
    if (!WriteAll(fd, text)) {
        what = "cannot write " + Name(path) + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    if (isSave) {
        StopPointForTests("temp-written");
    }
    if (::fsync(fd) != 0) {
        what = "cannot flush " + Name(path) + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        what = "cannot close " + Name(path) + ": " + ErrnoText(errno);
        ::unlink(path.c_str());
        return false;
    }
    if (isSave) {
        StopPointForTests("temp-synced");
    }
    return true;
}

// Temporaries left by saves that stopped before their rename: the file they
// were meant to replace is still whole, so they go.
void ClearLeftoverTemporaries(const fs::path& file) {
    for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES; ++attempt) {
        const fs::path tmp = TmpPath(file, attempt);
        struct stat st {};
        if (::lstat(tmp.c_str(), &st) != 0) {
            continue;
        }
        const bool plain = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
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
            ::unlink(tmp.c_str());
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
        } else if (::link(file.c_str(), backup.c_str()) != 0) {
            const int err = errno;
            // A file system without hard links: the file itself becomes the
            // backup, and a crash before the rename below leaves only the
            // backup, which the next start restores.
            // (The browser's in-memory file system answers EMLINK.)
            if ((err != EPERM && err != EOPNOTSUPP && err != EMLINK) ||
                ::rename(file.c_str(), backup.c_str()) != 0) {
                Report(LogLevel::Warning, "Stored settings: no backup this time: cannot link " +
                                              Name(backup) + ": " + ErrnoText(err));
            }
        }
        StopPointForTests("backup-kept");
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace the file: " + ErrnoText(err));
    }
    s.fileTrusted = true;
    StopPointForTests("renamed");
    if (!FsyncDirectory(s.directory)) {
        // The data is written and renamed; only its durability across a power
        // cut is in doubt, so the save still counts.
        Report(LogLevel::Warning, "Stored settings: could not flush the directory " + s.directory.string() +
                                      ": " + ErrnoText(errno));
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
    // Relative XDG paths are invalid by the base-directory rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / "starhop";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "starhop";
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return fs::path(pw->pw_dir) / ".local" / "share" / "starhop";
    }
    return fs::path("starhop-data");
}

} // namespace engine
