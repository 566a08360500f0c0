#pragma once

#include <string>

// One fault found in a data file: which file, where inside it (a path such as
// levels["2"][9].PointRequire, empty for the whole file) and what is wrong.
struct ContentProblem {
    std::string file;
    std::string location;
    std::string message;

    // "file: location: message", or "file: message" without a location.
    std::string Text() const {
        return location.empty() ? file + ": " + message : file + ": " + location + ": " + message;
    }
};
