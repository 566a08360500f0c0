/*
 * Filters log lines by level and hands the remaining ones to each registered sink in the order
 * they were added. The minimum level and the sink list live in one shared state, which Log::Write
 * reads on each call. The stderr sink prints a line at once, while the memory sink's lines can be
 * searched by level and fragment.
 */
#include "engine/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    LogLevel minimum = LogLevel::Info;
    std::vector<std::shared_ptr<LogSink>> sinks;
};
// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "info";
}

// Matches the exact lowercase names: "error" is accepted, "Error" is not. On failure `out` is left
// unchanged.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception}) {
        if (text == LogLevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level < s.minimum) {
        return;
    }
    // Copy so a sink that adds or removes sinks cannot invalidate the loop.
    auto sinks = s.sinks;
    for (auto& sink : sinks) {
        sink->Write(level, text);
    }
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }
void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = State().sinks;
    // Removes every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::ClearSinks() { State().sinks.clear(); }

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // The text view need not end in a null character, so its length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

int MemoryLogSink::Count(LogLevel level, std::string_view fragment) const {
    // An empty fragment is found in any text, so it counts all lines at the level.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool MemoryLogSink::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

} // namespace engine
