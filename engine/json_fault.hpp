#pragma once

#include <string>

namespace engine {

// One fault found in an authored data file: which file, where inside it (a
// JSON pointer such as /levels/2/9/PointRequire, empty for the whole file)
// and what is wrong ("expected a whole number >= 1, got \"abc\"").
struct JsonFault {
    std::string file;
    std::string location;
    std::string message;

    // "file: location: message", or "file: message" without a location.
    std::string Text() const {
        return location.empty() ? file + ": " + message : file + ": " + location + ": " + message;
    }
};

} // namespace engine
