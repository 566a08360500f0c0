#pragma once

// The records a --trace file holds: one JSON object a line.

#include "support/temp_dir.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The records of the trace in `file`, in the order they were written; a line
// that is not a JSON object (a record cut off by a kill) is passed over.
inline std::vector<nlohmann::json> TraceRecords(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::istringstream in(ReadFileText(file));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object()) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

} // namespace testsupport
