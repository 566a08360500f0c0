#include "app/command_line.hpp"
#include "app/run.hpp"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        app::Options options;
        const app::CommandLine::Result parsed =
            app::CommandLine::Parse(argc, argv, options, std::cout, std::cerr);
        if (!parsed.run) {
            return parsed.exitCode;
        }
        return app::Run(options);
    } catch (const std::exception& e) {
        // Last resort: modules log their own failures and go on, so reaching
        // here is a defect, reported rather than left to std::terminate.
        std::fprintf(stderr, "starhop: fatal: %s\n", e.what());
        return 1;
    }
}
