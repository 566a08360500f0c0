#pragma once

#include "app/options.hpp"

namespace app {

// Where the game registers its scenes, templates and assets and loads its
// first scene, before the first frame. Run calls it once the log, the
// trace, the random seed, the clocks, the stored settings and the data
// directory are set up.
void BootGame(const Options& options);

} // namespace app
