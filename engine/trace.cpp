/*
 * Keeps one trace file for the whole process, with its handle and path guarded by a single mutex.
 * Open closes the old file before it installs a new one, and Write builds a complete line, then
 * writes and flushes it under the lock. A failed write closes the trace, so later records are
 * dropped until the next Open.
 */
#include "engine/trace.hpp"

#include "engine/log.hpp"
#include "engine/time.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {

namespace {

struct TraceState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::filesystem::path path;
};

TraceState& State() {
    static TraceState state;
    return state;
}

// Text that is not valid UTF-8 (a log line can carry anything) is replaced,
// never allowed to throw out of a trace write.
std::string Dump(const nlohmann::json& value) {
    // An indent of -1 keeps the value on one line, and line breaks inside strings are escaped, so
    // a record never spans two lines.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

bool Trace::Open(const std::filesystem::path& path) {
    Close();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        // Logged with the trace closed, so the trace sink cannot recurse.
        Log::Error("Trace: cannot create " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    TraceState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = f;
    s.path = path;
    return true;
}

void Trace::Close() {
    TraceState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

bool Trace::IsOpen() {
    TraceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file != nullptr;
}

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
    TraceState& s = State();
    std::string failedPath;
    int failedErrno = 0;
    {
        std::lock_guard lock(s.mutex);
        if (s.file == nullptr) {
            return;
        }
        // At frame 7, kind "score" with fields {"kind":"x","n":3} becomes
        // {"frame":7,"kind":"score","n":3}.
        std::string line = "{\"frame\":" + std::to_string(Time::frameCount) +
                           ",\"kind\":" + Dump(nlohmann::json(std::string(kind)));
        if (fields.is_object()) {
            for (const auto& [key, value] : fields.items()) {
                if (key == "frame" || key == "kind") {
                    continue;
                }
                line += ',';
                line += Dump(nlohmann::json(key));
                line += ':';
                line += Dump(value);
            }
        } else if (!fields.is_null()) {
            line += ",\"value\":" + Dump(fields);
        }
        line += "}\n";
        if (std::fputs(line.c_str(), s.file) < 0 || std::fflush(s.file) != 0) {
            // Saved before fclose, which may change errno.
            failedErrno = errno;
            failedPath = s.path.string();
            std::fclose(s.file);
            s.file = nullptr;
        }
    }
    // Logged after the lock is released: log lines are traced too, and re-entering Write with this
    // non-recursive mutex held would deadlock.
    if (!failedPath.empty()) {
        Log::Error("Trace: writing " + failedPath + " failed (" + std::strerror(failedErrno) +
                   "); the trace is closed");
    }
}

} // namespace engine
