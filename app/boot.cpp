#include "app/boot.hpp"

namespace app {

void BootGame(const Options& /*options*/) {
    // The game's scenes are registered here as they are written.
}

} // namespace app
