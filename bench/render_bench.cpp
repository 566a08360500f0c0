// CPU time per rendered frame of a busy level in a real window (run under a
// virtual display for software GL: xvfb-run -a build/release/bench/bench_render_bench).
// Reports the median and the 95th percentile over the measured frames.

#include "app/boot.hpp"
#include "app/options.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/settings.hpp"
#include "engine/wall_clock.hpp"
#include "platform/files/linux_file_system.hpp"
#include "platform/sdl_gl/window_backend.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void RenderBusyLevel(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    engine::Engine::Instance().Reset();
    engine::Random::InitState(7);
    auto save = std::filesystem::temp_directory_path() / "starhop_render_bench";
    engine::FileSystem::Install(&platform::LinuxFileSystem::Shared());
    engine::StoredSettings::Open(save);
    engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    app::Options options;
    options.headless = false;
    // A late boss level of the last chapter: the most traps and a boss.
    options.start = app::StartLevel{6, 11};
    if (app::BootGame(options) != 0) {
        state.SkipWithError("the game did not boot");
        return;
    }
    platform::WindowConfig config;
    config.window.width = 1280;
    config.window.height = 720;
    config.dataDirectory = STARHOP_SOURCE_DATA_DIR;
    platform::WindowBackend window;
    std::string error;
    if (!window.Open(config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = engine::Engine::Instance();
    engine.AddSubsystem(&window);
    // Let the level fill up with diamonds and traps first.
    for (int i = 0; i < 900; ++i) {
        engine.Tick(1.0f / 60.0f);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        double t0 = ThreadCpuSeconds();
        engine.Tick(1.0f / 60.0f);
        frames.push_back(ThreadCpuSeconds() - t0);
    }
    std::sort(frames.begin(), frames.end());
    auto pick = [&](double q) { return frames[std::min(frames.size() - 1, static_cast<size_t>(q * static_cast<double>(frames.size())))]; };
    state.counters["median_ms"] = pick(0.5) * 1000.0;
    state.counters["p95_ms"] = pick(0.95) * 1000.0;
    state.counters["draw_calls"] = window.lastDrawCalls();
    engine.RemoveSubsystem(&window);
    engine.Reset();
    window.Close();
}
BENCHMARK(RenderBusyLevel)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
