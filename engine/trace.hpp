#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string_view>

namespace engine {

// The run's trace: one JSON object per line, each with the frame it was
// written in ("frame", Time::frameCount) and its "kind", followed by the
// record's own fields. Bus events, analytics calls, advertisement calls and
// log lines all go here so a run can be checked after the fact. Each line is
// flushed as it is written, so a crash loses at most the line in progress.
class Trace final {
public:
    // Starts a new trace at `path` (truncated); false, with an error line, if
    // it cannot be created. An open trace is closed first.
    static bool Open(const std::filesystem::path& path);
    static void Close();
    static bool IsOpen();
    // Writes one record; `fields` is an object whose members follow "frame"
    // and "kind" (members of those two names are dropped), or null. Any other
    // JSON value is written as the member "value". Does nothing while closed.
    static void Write(std::string_view kind, const nlohmann::json& fields);
};

} // namespace engine
