#pragma once

#include "engine/log.hpp"

namespace engine {

// Copies log lines into the trace as "log" records with "level" and "text".
class TraceLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

} // namespace engine
