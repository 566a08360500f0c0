// The regression gate's replay: the busy level of busy_level.hpp, headless,
// with valgrind's callgrind counting the instructions of frames 601 to 1,200
// only (start-up, level build and shutdown run uninstrumented, so the run
// stays short). tools/instruction-gate runs it under callgrind and compares
// the count with bench/baselines/frame_instructions.json. Outside valgrind
// it just plays the frames. `--bot` lets the built-in bot play as well.
#include "busy_level.hpp"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int64_t FIRST_COUNTED = 600;
constexpr int64_t LAST_COUNTED = 1200;

} // namespace

int main(int argc, char** argv) {
    bool bot = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bot") == 0) {
            bot = true;
        } else {
            std::fprintf(stderr, "usage: %s [--bot]\n", argv[0]);
            return 2;
        }
    }
    const std::function<void(int64_t)> onFrame = [](int64_t frame) {
        if (frame == FIRST_COUNTED) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_TOGGLE_COLLECT;
        } else if (frame == LAST_COUNTED) {
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_STOP_INSTRUMENTATION;
        }
    };
    if (!benchutil::RunBusyLevel(LAST_COUNTED + 1, bot, onFrame)) {
        std::fprintf(stderr, "the game did not run its %lld frames\n", static_cast<long long>(LAST_COUNTED + 1));
        return 1;
    }
    std::printf("played frames %lld-%lld%s\n", static_cast<long long>(FIRST_COUNTED + 1),
                static_cast<long long>(LAST_COUNTED), bot ? " with the bot" : "");
    return 0;
}
