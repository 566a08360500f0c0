/*
 * Appends each analytics record as one JSON line to a file under the save directory, after passing
 * the same record to the trace. Write drives the rest: it builds the text, then under the mutex
 * gets a stream from Open, lets Rotate swap a file that the line would push past the limit, and
 * flushes. Open, Rotate and ReportOnce work on the one shared Files state and expect the caller to
 * hold its mutex. ParametersJson turns either parameter form into the pair list that goes into a
 * record.
 */
#include "services/tracking/sdk/analytics_log.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace Zelmar::Tracking {

namespace {

// Keeps the variant's kind in the JSON, with null for a missing value. A float widens to double
// first, so 0.1f is written as 0.10000000149011612.
nlohmann::json ValueJson(const TrackingValue& value) {
    struct Visitor {
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(int32_t i) const { return i; }
        nlohmann::json operator()(int64_t i) const { return i; }
        nlohmann::json operator()(float f) const { return f; }
        nlohmann::json operator()(double d) const { return d; }
        nlohmann::json operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// One open file of the analytics folder and how much it holds.
struct OpenFile {
    std::ofstream out;
    // Starts at the size found on opening and grows with each line, so the limit check needs no
    // file system call.
    std::uintmax_t bytes = 0;
};

struct Files {
    std::mutex mutex;
    // The folder the open files belong to; another save directory closes them.
    std::filesystem::path folder;
    std::map<std::string, std::unique_ptr<OpenFile>, std::less<>> open;
    std::uintmax_t rotateBytes = AnalyticsLog::DEFAULT_ROTATE_BYTES;
    // Files already reported as unwritable: analytics must never flood the log.
    std::set<std::string> reported;
};

Files& State() {
    static Files files;
    return files;
}

// Keyed by path alone: after one failure of any kind, later failures on that file stay silent,
// even after CloseAll.
void ReportOnce(Files& files, const std::filesystem::path& file, const std::string& what) {
    if (files.reported.insert(file.string()).second) {
        engine::Log::Error("Analytics: cannot " + what + " " + file.string());
    }
}

// The open file for `fileName`, opened (appending) when needed; nullptr when
// it cannot be opened.
OpenFile* Open(Files& files, const std::filesystem::path& folder, std::string_view fileName) {
    // The map is keyed by file name only, so streams of the former folder must go before the
    // lookup, or lines would land in the old save.
    if (files.folder != folder) {
        files.open.clear();
        files.folder = folder;
    }
    if (auto it = files.open.find(fileName); it != files.open.end()) {
        return it->second.get();
    }
    std::error_code ec;
    // The result is not checked here because a missing folder shows up as a failed open below.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / std::string(fileName);
    auto opened = std::make_unique<OpenFile>();
    // Binary mode keeps '\n' a single byte on every platform, so text.size() matches the growth of
    // the file.
    opened->out.open(file, std::ios::app | std::ios::binary);
    if (!opened->out) {
        ReportOnce(files, file, "open");
        return nullptr;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Lines from an earlier run count towards the limit. On error file_size returns the largest
    // uintmax_t, which would force a rotation, hence the 0.
    opened->bytes = ec ? 0 : size;
    return files.open.emplace(std::string(fileName), std::move(opened)).first->second.get();
}

// Moves a full file to "<name>.1" and starts an empty one.
OpenFile* Rotate(Files& files, const std::filesystem::path& folder, std::string_view fileName) {
    // The name must be in the map, since erasing end() is undefined. Dropping the entry closes the
    // stream before the rename and makes Open build a new one.
    files.open.erase(files.open.find(fileName));
    const std::filesystem::path file = folder / std::string(fileName);
    std::filesystem::path old = file;
    old += ".1";
    std::error_code ec;
    std::filesystem::rename(file, old, ec);
    // After a failed rename the full file is still in place, and Open goes on appending to it.
    if (ec) {
        ReportOnce(files, file, "rotate");
    }
    return Open(files, folder, fileName);
}

} // namespace

void AnalyticsLog::CloseAll() {
    Files& files = State();
    std::lock_guard lock(files.mutex);
    files.open.clear();
    files.folder.clear();
}

void AnalyticsLog::SetRotateBytes(std::uintmax_t bytes) {
    Files& files = State();
    std::lock_guard lock(files.mutex);
    files.rotateBytes = bytes;
}

nlohmann::json AnalyticsLog::ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsParameter& p : parameters) {
        list.push_back({p.name, std::visit([](const auto& v) { return nlohmann::json(v); }, p.value)});
    }
    return list;
}

nlohmann::json AnalyticsLog::ParametersJson(const AppEventParameters& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, value] : parameters.Entries()) {
        list.push_back({name, ValueJson(value)});
    }
    return list;
}

void AnalyticsLog::Write(std::string_view service, std::string_view fileName, const nlohmann::json& record) {
    nlohmann::json traced = {{"service", std::string(service)}};
    // update overwrites equal keys, so a "service" inside the record would win over the argument.
    traced.update(record);
    engine::Trace::Write("track", traced);

    const std::filesystem::path& saveDir = engine::StoredSettings::Directory();
    if (saveDir.empty()) {
        return;
    }
    nlohmann::json line = {{"frame", engine::Time::frameCount}};
    line.update(record);
    // The replace handler turns invalid UTF-8 into U+FFFD; the default handler would throw on a
    // badly encoded name or value.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';

    Files& files = State();
    std::lock_guard lock(files.mutex);
    const std::filesystem::path folder = saveDir / "analytics";
    OpenFile* file = Open(files, folder, fileName);
    // With the default limit of 1048576, a file of 1048500 bytes rotates before a 100-byte line,
    // while one that ends at exactly 1048576 does not. The check for bytes > 0 lets a line longer
    // than the limit go into an empty file instead of rotating nothing.
    if (file != nullptr && file->bytes > 0 && file->bytes + text.size() > files.rotateBytes) {
        file = Rotate(files, folder, fileName);
    }
    if (file == nullptr) {
        return;
    }
    file->out << text;
    // Whole lines reach the file at once, so a reader (or a crash) never sees
    // half a record.
    file->out.flush();
    if (!file->out) {
        ReportOnce(files, folder / std::string(fileName), "write");
        // Without the entry the next call opens the file afresh instead of reusing a failed
        // stream.
        files.open.erase(files.open.find(fileName));
        return;
    }
    file->bytes += text.size();
}

} // namespace Zelmar::Tracking
