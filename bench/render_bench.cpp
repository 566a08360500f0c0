// CPU per frame of the real game in a window, as a player runs it: the
// busy level 6-10 (busy_level.hpp) at 540 x 960 (the phone-shaped default)
// and at 1280 x 720, and the CPU per second of wall time of the splash
// screen and of the chapter map after it (both still screens).
// CPU is the whole process's (every thread, so a software rasteriser's
// work counts too), over frames 301 to 1,200 of the level (15 s at the
// game's 60 frames per second) and seconds 1 to 4.5 of the splash's wait. Run it
// under a virtual display for software GL:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_render_bench
#include "busy_level.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace {

void BM_WindowLevelFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    constexpr int64_t FIRST = 300;
    constexpr int64_t LAST = 1200;
    double cpu0 = 0.0;
    double cpu1 = 0.0;
    double wall0 = 0.0;
    double wall1 = 0.0;
    const std::function<void(int64_t)> onFrame = [&](int64_t frame) {
        if (frame == FIRST) {
            cpu0 = benchutil::ProcessCpuSeconds();
            wall0 = benchutil::WallSeconds();
        } else if (frame == LAST) {
            cpu1 = benchutil::ProcessCpuSeconds();
            wall1 = benchutil::WallSeconds();
        }
    };
    benchutil::GameRun run;
    run.frames = LAST + 1;
    run.windowWidth = static_cast<int>(state.range(0));
    run.windowHeight = static_cast<int>(state.range(1));
    bool ran = false;
    for (auto _ : state) {
        ran = benchutil::RunGame(run, onFrame);
    }
    if (!ran) {
        state.SkipWithError("the game did not run its frames in a window");
        return;
    }
    const auto frames = static_cast<double>(LAST - FIRST);
    state.counters["cpu_ms_per_frame"] = (cpu1 - cpu0) * 1000.0 / frames;
    state.counters["fps"] = frames / (wall1 - wall0);
}
BENCHMARK(BM_WindowLevelFrame)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1280, 720})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The game's CPU per second of wall time between two frames of a run that
// starts at the splash, at the game's own pace.
void StillScreenCpu(benchmark::State& state, int64_t first, int64_t last, bool pastTutorials) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    double cpu0 = 0.0;
    double cpu1 = 0.0;
    double wall0 = 0.0;
    double wall1 = 0.0;
    const std::function<void(int64_t)> onFrame = [&](int64_t frame) {
        if (frame == first) {
            cpu0 = benchutil::ProcessCpuSeconds();
            wall0 = benchutil::WallSeconds();
        } else if (frame == last) {
            cpu1 = benchutil::ProcessCpuSeconds();
            wall1 = benchutil::WallSeconds();
        }
    };
    benchutil::GameRun run;
    run.frames = last + 1;
    run.windowWidth = 540;
    run.windowHeight = 960;
    run.splash = true;
    run.pastTutorials = pastTutorials;
    bool ran = false;
    for (auto _ : state) {
        ran = benchutil::RunGame(run, onFrame);
    }
    if (!ran) {
        state.SkipWithError("the game did not run its frames in a window");
        return;
    }
    state.counters["cpu_ms_per_second"] = (cpu1 - cpu0) * 1000.0 / (wall1 - wall0);
}

// Frames 60 to 270 are seconds 1 to 4.5, while the splash waits (5 s at
// least) before it loads the game scene.
void BM_WindowSplash(benchmark::State& state) { StillScreenCpu(state, 60, 270, false); }
BENCHMARK(BM_WindowSplash)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds 8 to 15: the splash has given way to the chapter map, where
// nothing happens until the player acts.
void BM_WindowMap(benchmark::State& state) { StillScreenCpu(state, 480, 900, true); }
BENCHMARK(BM_WindowMap)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
