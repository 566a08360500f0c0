// Heap allocations per frame of the real game, steady in a busy level: the
// command-line run loop headless, level 6-10 started past the tutorials,
// the booster panel dismissed by scripted presses, then frames 600 to 6,600
// counted with the game's scenes, UI, HUD, services and the simulated ad
// network all running. Reports "allocs_per_frame"; with --fail-on-alloc it
// exits non-zero when any frame in the window allocated (the test suite
// runs it that way), and with --trace-allocs N it also prints the call
// stacks of the first N allocations counted.
#include "alloc_counter.hpp"
#include "busy_level.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t FIRST_COUNTED = 600;
constexpr int64_t LAST_COUNTED = 6600;

struct Outcome {
    bool ran = false;
    size_t allocations = 0;
    // Frames of the window that allocated at all.
    int64_t allocatingFrames = 0;
};

Outcome CountAllocations(bool bot, int traceCount) {
    Outcome o;
    size_t last = 0;
    const std::function<void(int64_t)> onFrame = [&](int64_t frame) {
        if (frame == FIRST_COUNTED) {
            benchutil::TraceNextAllocations(traceCount);
            last = benchutil::AllocCount();
        } else if (frame > FIRST_COUNTED && frame <= LAST_COUNTED) {
            const size_t now = benchutil::AllocCount();
            o.allocations += now - last;
            o.allocatingFrames += now != last ? 1 : 0;
            if (traceCount > 0 && now != last) {
                std::fprintf(stderr, "==== frame %lld: %zu allocations\n", static_cast<long long>(frame), now - last);
            }
            last = now;
            if (frame == LAST_COUNTED) {
                benchutil::TraceNextAllocations(0);
            }
        }
    };
    o.ran = benchutil::RunBusyLevel(LAST_COUNTED + 1, bot, onFrame);
    return o;
}

void BM_GameFrameAllocations(benchmark::State& state) {
    Outcome o;
    for (auto _ : state) {
        o = CountAllocations(state.range(0) != 0, 0);
    }
    if (!o.ran) {
        state.SkipWithError("the game did not run its frames");
        return;
    }
    const auto frames = static_cast<double>(LAST_COUNTED - FIRST_COUNTED);
    state.counters["allocs_per_frame"] = static_cast<double>(o.allocations) / frames;
    state.counters["allocs_total"] = static_cast<double>(o.allocations);
    state.counters["allocating_frames"] = static_cast<double>(o.allocatingFrames);
}
BENCHMARK(BM_GameFrameAllocations)->ArgName("bot")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    int traceCount = 0;
    bool failOnAlloc = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fail-on-alloc") == 0) {
            failOnAlloc = true;
        } else if (std::strcmp(argv[i], "--trace-allocs") == 0 && i + 1 < argc) {
            traceCount = std::atoi(argv[++i]);
            failOnAlloc = true;
        }
    }
    if (failOnAlloc) {
        const Outcome o = CountAllocations(false, traceCount);
        if (!o.ran) {
            std::fprintf(stderr, "the game did not run frames %lld to %lld\n",
                         static_cast<long long>(FIRST_COUNTED), static_cast<long long>(LAST_COUNTED));
            return 2;
        }
        std::printf("heap allocations in frames %lld-%lld: %zu (in %lld frames)\n",
                    static_cast<long long>(FIRST_COUNTED), static_cast<long long>(LAST_COUNTED), o.allocations,
                    static_cast<long long>(o.allocatingFrames));
        return o.allocations == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
