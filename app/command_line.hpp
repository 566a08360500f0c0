#pragma once

#include "app/options.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The `starhop` command line. Values are checked while parsing, so a run
// never starts on an argument it cannot use: a bad one prints one line
// saying what is wrong, then the usage, to the error stream.
class CommandLine final {
public:
    static constexpr int USAGE_ERROR = 2;

    struct Result {
        bool run = false; // false: exit at once with exitCode
        int exitCode = 0;
    };

    static Result Parse(int argc, const char* const* argv, Options& options, std::ostream& out,
                        std::ostream& err);
    // `args` without the program name.
    static Result Parse(const std::vector<std::string>& args, Options& options, std::ostream& out,
                        std::ostream& err);
    // The full option list, as --help prints it.
    static std::string Usage();
};

} // namespace app
