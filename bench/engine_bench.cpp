// Cost of the frame loop itself: one tick over many active behaviours that do
// nothing, and a routine that waits a frame.

#include "allocation_window.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"

#include <benchmark/benchmark.h>

namespace {

// Handing `this` to DoNotOptimize keeps Update from being an empty body, so what is timed is
// mostly the engine's dispatch.
class Idle final : public engine::Behaviour {
protected:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter final : public engine::Behaviour {
public:
    // Never finishes: each resumption goes straight back to waiting, so a single coroutine started
    // in Start serves the whole run.
    engine::Routine Loop() {
        while (true) {
            co_await engine::Wait::NextFrame();
        }
    }

protected:
    void Start() override { StartRoutine(Loop()); }
};

void EmptyTick(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject::Create("idle")->AddComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) {
        engine::Engine::Instance().Tick(1.0f / 60.0f); // warm up: starts, list sort
    }
    const benchutil::AllocationWindow allocations;
    for (auto _ : state) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
    allocations.Report(state);
    engine::Engine::Instance().Reset();
}
// One iteration covers 1,000 behaviours, so the cost of each is roughly the reported time divided
// by 1,000.
BENCHMARK(EmptyTick)->Arg(1000);

void TickWithWaitingRoutines(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject::Create("waiter")->AddComponent<Waiter>();
    }
    // Start creates the coroutines, so it must have run before the window opens or their frames
    // could be counted as allocations.
    for (int i = 0; i < 10; ++i) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
    const benchutil::AllocationWindow allocations;
    for (auto _ : state) {
        engine::Engine::Instance().Tick(1.0f / 60.0f);
    }
    allocations.Report(state);
    // Clears the hundred waiters from the shared engine, so they do not tick in a later benchmark.
    engine::Engine::Instance().Reset();
}
BENCHMARK(TickWithWaitingRoutines);

} // namespace

BENCHMARK_MAIN();
