/*
 * Forwards each log line to the trace while one is open and drops it otherwise.
 */
#include "engine/trace_log_sink.hpp"

#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void TraceLogSink::Write(LogLevel level, std::string_view text) {
    if (!Trace::IsOpen()) {
        return;
    }
    Trace::Write("log", {{"level", LogLevelName(level)}, {"text", text}});
}

} // namespace engine
