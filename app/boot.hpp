#pragma once

#include "app/options.hpp"

namespace app {

// Where the game registers its scenes, templates and assets and loads its
// first scene, before the first frame. Run calls it once the log, the
// trace, the random seed, the clocks, the stored settings and the data
// directory are set up. Returns 0 when the game is ready to run; otherwise
// the exit code, after one line on the error stream saying why (a --start
// position outside the level tables gives 2), with nothing loaded.
int BootGame(const Options& options);

// The --start check of BootGame on its own: 0, or 2 after the line saying
// why. Run calls it before the save folder is opened, so a bad position
// touches no save.
int CheckStartLevel(const Options& options);

} // namespace app
