#include "engine/settings.hpp"

#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* FILE_NAME = "settings.json";

struct SettingsState {
    fs::path directory;
    std::map<std::string, StoredSettings::Value, std::less<>> values;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

fs::path TmpPath(const fs::path& file) {
    return WithSuffix(file, ".tmp");
}
fs::path BackupPath(const fs::path& file) {
    return WithSuffix(file, ".bak");
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

enum class LoadStatus { Ok, Missing, Unreadable, Corrupt };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::string reason; // why it is unreadable or corrupt
    std::map<std::string, StoredSettings::Value, std::less<>> values;
};

// Reads the whole file through POSIX calls so errors carry errno and a
// directory in place of the file is reported rather than read as empty.
LoadResult ReadFile(const fs::path& path, std::string& text) {
    LoadResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        r.status = err == ENOENT ? LoadStatus::Missing : LoadStatus::Unreadable;
        r.reason = ErrnoText(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = LoadStatus::Unreadable;
        r.reason = "not a regular file";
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
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = LoadStatus::Ok;
    return r;
}

// The file is one JSON object whose members are the keys; a JSON integer is
// an int value and a JSON string a string value, so the kind survives the
// round trip. Anything else makes the whole file corrupt: a half-understood
// file must not be partly loaded and then overwritten by the next save.
LoadResult Parse(const std::string& text) {
    LoadResult r;
    r.status = LoadStatus::Corrupt;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        r.reason = "not valid JSON";
        return r;
    }
    if (!doc.is_object()) {
        r.reason = "not a JSON object";
        return r;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            r.values.emplace(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                r.reason = "value of \"" + key + "\" is out of range";
                return r;
            }
            r.values.emplace(key, static_cast<int32_t>(v));
        } else if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                r.reason = "value of \"" + key + "\" is out of range";
                return r;
            }
            r.values.emplace(key, static_cast<int32_t>(v));
        } else {
            r.reason = "value of \"" + key + "\" is neither an integer nor a string";
            return r;
        }
    }
    r.status = LoadStatus::Ok;
    return r;
}

LoadResult Load(const fs::path& path) {
    std::string text;
    LoadResult r = ReadFile(path, text);
    if (r.status != LoadStatus::Ok) {
        return r;
    }
    return Parse(text);
}

// Moves a corrupt file to the first free "<file>.corrupt-<n>"; returns the
// new path, or nullopt if it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& path) {
    for (int n = 1; n < 10000; ++n) {
        fs::path target = WithSuffix(path, ".corrupt-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(target, ec) || ec) {
            continue;
        }
        if (::rename(path.c_str(), target.c_str()) == 0) {
            return target;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// "corrupt (why), kept as X" or "corrupt (why) and could not be moved aside".
std::string DescribeCorrupt(const fs::path& path, const LoadResult& r) {
    std::string text = "is corrupt (" + r.reason + ")";
    if (auto aside = MoveAside(path)) {
        text += ", kept as " + aside->filename().string();
    } else {
        text += " and could not be moved aside";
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

} // namespace

void StoredSettings::Open(const fs::path& directory) {
    SettingsState& s = State();
    s.values.clear();
    s.directory = directory;

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("Stored settings: cannot create the directory " + directory.string() + ": " +
                   ec.message() + "; starting with defaults");
        return;
    }

    const fs::path file = FilePath();
    const fs::path backup = BackupPath(file);

    // A temporary file left behind is a save that stopped before its rename:
    // the file it was meant to replace is still whole, so the leftover goes.
    const fs::path tmp = TmpPath(file);
    if (fs::exists(fs::symlink_status(tmp, ec))) {
        fs::remove(tmp, ec);
        Log::Warning("Stored settings: discarded " + tmp.filename().string() +
                     " left by an interrupted save");
    }

    LoadResult main = Load(file);
    if (main.status == LoadStatus::Ok) {
        s.values = std::move(main.values);
        return;
    }

    LoadResult bak = Load(backup);
    if (main.status == LoadStatus::Missing && bak.status == LoadStatus::Missing) {
        Log::Info("Stored settings: none yet in " + directory.string() + "; starting with defaults");
        return;
    }

    std::string message = "Stored settings file " + file.string() + " ";
    switch (main.status) {
    case LoadStatus::Missing:
        message += "is missing";
        break;
    case LoadStatus::Unreadable:
        message += "cannot be read (" + main.reason + ")";
        break;
    case LoadStatus::Corrupt:
        message += DescribeCorrupt(file, main);
        break;
    case LoadStatus::Ok:
        break;
    }
    switch (bak.status) {
    case LoadStatus::Ok:
        s.values = std::move(bak.values);
        message += "; restored from the backup " + backup.filename().string();
        break;
    case LoadStatus::Missing:
        message += "; no backup; starting with defaults";
        break;
    case LoadStatus::Unreadable:
        message += "; the backup cannot be read (" + bak.reason + "); starting with defaults";
        break;
    case LoadStatus::Corrupt:
        message += "; the backup " + DescribeCorrupt(backup, bak) + "; starting with defaults";
        break;
    }
    Log::Error(message);
}

void StoredSettings::Reset() {
    SettingsState& s = State();
    s.values.clear();
    s.directory.clear();
}

const fs::path& StoredSettings::Directory() {
    return State().directory;
}

fs::path StoredSettings::FilePath() {
    const fs::path& dir = State().directory;
    return dir.empty() ? fs::path() : dir / FILE_NAME;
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

bool StoredSettings::Save() {
    SettingsState& s = State();
    if (s.directory.empty()) {
        Log::Warning("Stored settings: not bound to a directory; nothing written");
        return false;
    }
    const fs::path file = FilePath();
    const fs::path tmp = TmpPath(file);
    const fs::path backup = BackupPath(file);
    auto fail = [&](const std::string& what, int err) {
        Log::Error("Stored settings: could not save " + file.string() + ": " + what + ": " + ErrnoText(err));
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    };

    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& entry : s.values) {
            // A named reference, not a structured binding: clang 14 cannot
            // capture bindings in the lambda.
            const std::string& key = entry.first;
            std::visit([&](const auto& v) { doc[key] = v; }, entry.second);
        }
        // Invalid UTF-8 in a string is replaced rather than aborting the save.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
    } catch (const std::exception& e) {
        Log::Error("Stored settings: could not encode the values: " + std::string(e.what()));
        return false;
    }

    std::error_code ec;
    fs::create_directories(s.directory, ec);
    if (ec) {
        Log::Error("Stored settings: could not save " + file.string() +
                   ": cannot create the directory: " + ec.message());
        return false;
    }

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("cannot create " + tmp.filename().string(), errno);
    }
    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        return fail("cannot write " + tmp.filename().string(), err);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("cannot flush " + tmp.filename().string(), err);
    }
    if (::close(fd) != 0) {
        return fail("cannot close " + tmp.filename().string(), errno);
    }

    // The previous file becomes the backup through a hard link, so the file
    // itself never goes missing; where links are not supported it is
    // renamed, and a crash before the next rename still leaves the backup.
    if (fs::exists(file, ec)) {
        ::unlink(backup.c_str());
        if (::link(file.c_str(), backup.c_str()) != 0 && ::rename(file.c_str(), backup.c_str()) != 0) {
            return fail("cannot keep the backup " + backup.filename().string(), errno);
        }
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        return fail("cannot replace the file", errno);
    }
    if (!FsyncDirectory(s.directory)) {
        // The data is written and renamed; only its durability across a power
        // cut is in doubt, so the save still counts.
        Log::Warning("Stored settings: could not flush the directory " + s.directory.string() + ": " +
                     ErrnoText(errno));
    }
    return true;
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
