// The regression gate's replay: the busy level of busy_level.hpp, headless,
// with valgrind's callgrind counting the instructions of frames 601 to 1,200
// only (start-up, level build and shutdown run uninstrumented, so the run
// stays short). tools/instruction-gate runs it under callgrind and compares
// the count with bench/baselines/frame_instructions.json. Outside valgrind
// it just plays the frames. `--bot` lets the built-in bot play as well.
// `--long` counts frames 601 to 6,600 instead, the stretch the level-frame
// benchmark times (on past level 6-10 into the boss room), for comparing
// the bot's cost with the level's over it in instructions, which do not
// vary from run to run as times do; the gate keeps the short stretch.
#include "busy_level.hpp"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int64_t FIRST_COUNTED = 600;
constexpr int64_t LAST_COUNTED = 1200;
constexpr int64_t LAST_COUNTED_LONG = 6600;

} // namespace

int main(int argc, char** argv) {
    bool bot = false;
    int64_t last = LAST_COUNTED;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bot") == 0) {
            bot = true;
        } else if (std::strcmp(argv[i], "--long") == 0) {
            last = LAST_COUNTED_LONG;
        } else {
            std::fprintf(stderr, "usage: %s [--bot] [--long]\n", argv[0]);
            return 2;
        }
    }
    const std::function<void(int64_t)> onFrame = [last](int64_t frame) {
        if (frame == FIRST_COUNTED) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_TOGGLE_COLLECT;
        } else if (frame == last) {
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_STOP_INSTRUMENTATION;
        }
    };
    if (!benchutil::RunBusyLevel(last + 1, bot, onFrame)) {
        std::fprintf(stderr, "the game did not run its %lld frames\n", static_cast<long long>(last + 1));
        return 1;
    }
    std::printf("played frames %lld-%lld%s\n", static_cast<long long>(FIRST_COUNTED + 1), static_cast<long long>(last),
                bot ? " with the bot" : "");
    return 0;
}
