#pragma once

#include "app/options.hpp"

namespace app {

// Runs the program for parsed options and returns the process exit code:
// 0 after a normal quit, 1 when the stored settings could not be saved at
// quit or --check-data found problems.
int Run(const Options& options);

} // namespace app
