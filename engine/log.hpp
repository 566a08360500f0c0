#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogLevelName(LogLevel level); // "info", "warning", "error", "exception"
bool ParseLogLevel(std::string_view text, LogLevel& out);

// A destination for log lines. Sinks are called on the main thread only,
// after the minimum-level filter.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The process-wide log. Lines below the minimum level are dropped before any
// formatting reaches a sink; the game raises the minimum to errors once the
// game scene has started.
class Log final {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }
    static void Write(LogLevel level, std::string_view text);

    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    static bool Enabled(LogLevel level) { return level >= MinimumLevel(); }

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

// Writes "[level] text" lines to standard error.
class StderrLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line in memory; tests read and clear it.
class MemoryLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    // Number of lines at `level` whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    std::vector<Line> lines;
};

} // namespace engine
