// Heap allocations per frame of the real game, steady in a busy level: the
// command-line run loop headless, level 6-10 started past the tutorials,
// the booster panel dismissed by scripted presses, then frames 600 to 6,600
// counted with the game's scenes, UI, HUD, services and the simulated ad
// network all running. Reports "allocs_per_frame" and "frame_us"; with
// --fail-on-alloc it exits non-zero when any frame in the window allocated
// (the test suite runs it that way).
#include "alloc_counter.hpp"

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/engine.hpp"
#include "engine/subsystem.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t FIRST_COUNTED = 600;
constexpr int64_t LAST_COUNTED = 6600;

// A save past every tutorial, on the last chapter.
const char* SETTINGS = R"({
  "chapter": 6, "level": 10, "is_complete": 1, "is_complete_booster_step": 1,
  "key_tut": 1, "room_tut": 1, "step": 9, "coin": 0, "skin": 0,
  "skin_progress": "0,0,0,0,0,0,0,0,0,0,0,0", "skin_state": "2,1,0,0,0,0,0,0,0,0,0,0",
  "Chapter6": "00000000000", "Chapter6_Key": 0, "Chapter6_Level": 0
})";

// Presses the booster panel's Continue (headless screen: 1080 x 1920, y up).
const char* INPUT = R"({"frame":200,"control":"<Pointer>/position","value":[540,594]}
{"frame":201,"control":"<Pointer>/press","value":1}
{"frame":204,"control":"<Pointer>/press","value":0}
{"frame":260,"control":"<Pointer>/position","value":[540,594]}
{"frame":261,"control":"<Pointer>/press","value":1}
{"frame":264,"control":"<Pointer>/press","value":0}
)";

// Takes its turn at the end of every frame and reads the allocation count
// at the window's edges.
class FrameProbe final : public engine::Subsystem {
public:
    void Render() override {
        ++frame_;
        if (frame_ == FIRST_COUNTED) {
            startAllocs_ = benchutil::AllocCount();
            start_ = std::chrono::steady_clock::now();
        } else if (frame_ == LAST_COUNTED) {
            endAllocs_ = benchutil::AllocCount();
            end_ = std::chrono::steady_clock::now();
        }
    }
    void Reset() { *this = FrameProbe(); }
    bool complete() const { return frame_ >= LAST_COUNTED; }
    size_t allocations() const { return endAllocs_ - startAllocs_; }
    double frameMicroseconds() const {
        return std::chrono::duration<double, std::micro>(end_ - start_).count() /
               static_cast<double>(LAST_COUNTED - FIRST_COUNTED);
    }

private:
    int64_t frame_ = 0;
    size_t startAllocs_ = 0, endAllocs_ = 0;
    std::chrono::steady_clock::time_point start_, end_;
};

struct Outcome {
    bool ran = false;
    size_t allocations = 0;
    double frameUs = 0;
};

Outcome RunBusyLevel() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("starhop_game_alloc_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "settings.json") << SETTINGS;
    std::ofstream(dir / "input.jsonl") << INPUT;

    app::Options options;
    options.headless = true;
    options.frames = LAST_COUNTED + 1;
    options.seed = 1;
    options.saveDir = dir / "save";
    options.inputFile = dir / "input.jsonl";
    options.start = app::StartLevel{6, 10};
    options.logLevel = engine::LogLevel::Error;

    static FrameProbe probe;
    probe.Reset();
    engine::Engine::Instance().AddSubsystem(&probe);
    const int exit = app::Run(options);
    engine::Engine::Instance().RemoveSubsystem(&probe);
    fs::remove_all(dir);
    Outcome o;
    o.ran = exit == 0 && probe.complete();
    o.allocations = probe.allocations();
    o.frameUs = probe.frameMicroseconds();
    return o;
}

void BM_GameFrameAllocations(benchmark::State& state) {
    Outcome o;
    for (auto _ : state) {
        o = RunBusyLevel();
    }
    if (!o.ran) {
        state.SkipWithError("the game did not run its frames");
        return;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(o.allocations) / static_cast<double>(LAST_COUNTED - FIRST_COUNTED);
    state.counters["allocs_total"] = static_cast<double>(o.allocations);
    state.counters["frame_us"] = o.frameUs;
}
BENCHMARK(BM_GameFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fail-on-alloc") == 0) {
            Outcome o = RunBusyLevel();
            if (!o.ran) {
                std::fprintf(stderr, "the game did not run frames %lld to %lld\n",
                             static_cast<long long>(FIRST_COUNTED), static_cast<long long>(LAST_COUNTED));
                return 2;
            }
            std::printf("heap allocations in frames %lld-%lld: %zu\n", static_cast<long long>(FIRST_COUNTED),
                        static_cast<long long>(LAST_COUNTED), o.allocations);
            return o.allocations == 0 ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
