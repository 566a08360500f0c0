// Hot paths of the core runtime. Each benchmark warms its subject first and
// reports "allocs_per_op": heap allocations per iteration once warm, which
// must stay 0 for a raise, a scheduler pass, a pool take/return and a draw.
#include "allocation_window.hpp"

#include "core/count_down_process.hpp"
#include "core/event_manager.hpp"
#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "core/pool/memory_pool.hpp"
#include "core/process_manager.hpp"
#include "core/weighted_randomizer.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Zelmar::Core::CountDownProcess;
using Zelmar::Core::EventManager;
using Zelmar::Core::GameEvent;
using Zelmar::Core::ProcessManager;
using Zelmar::Core::WeightedRandomizer;
using Zelmar::Core::Runtime::Pool::FastPool;
using Zelmar::Core::Runtime::Pool::FastPoolManager;
using Zelmar::Core::Runtime::Pool::IPoolable;
using Zelmar::Core::Runtime::Pool::MemoryPool;

struct ScoreEvent final : GameEvent {
    int points = 0;
};

struct ScoreListener {
    void ScoreHandle(const ScoreEvent& e) { total += e.points; }
    long total = 0;
};

void BM_RaiseTenHandlers(benchmark::State& state) {
    EventManager bus;
    // Sized once and never grown, because the bus is given the address of each element and a
    // reallocation would move them.
    std::vector<ScoreListener> listeners(10);
    for (auto& l : listeners) {
        bus.AddListener(&l, &ScoreListener::ScoreHandle);
    }
    ScoreEvent record;
    record.points = 1;
    // This raise comes before the window opens, so anything set up on first use stays out of the
    // count.
    bus.Raise(record);

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        bus.Raise(record);
    }
    window.Report(state);
    // Marks a total as used, so the compiler cannot drop the additions made by the handlers.
    benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_RaiseTenHandlers);

// The figures are averages over passes that tick and passes that do not. If every tick allocated
// once, 100 allocations in each fourth pass would show as 25 per operation.
void BM_SchedulerPassHundredCountdowns(benchmark::State& state) {
    ProcessManager manager;
    long reports = 0;
    for (int i = 0; i < 100; ++i) {
        // 1 << 30 is 1,073,741,824. At one step every four passes it would take over four billion
        // passes to count down, so all hundred stay running throughout.
        auto countdown = std::make_shared<CountDownProcess>(1 << 30, 0);
        // All hundred callbacks add to this one local by reference; it is marked as used after the
        // loop so that the work stays visible.
        countdown->AddTimeUpdateCallback([&reports](int) { ++reports; });
        manager.LaunchProcess(countdown);
    }
    // A quarter second per pass: every fourth pass ticks all hundred.
    manager.UpdateProcesses(0.25f);

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        manager.UpdateProcesses(0.25f);
    }
    window.Report(state);
    benchmark::DoNotOptimize(reports);
}
BENCHMARK(BM_SchedulerPassHundredCountdowns);

struct Particle final : IPoolable {
    void Reset() override { age = 0.0f; }
    float age = 0.0f;
};

void BM_MemoryPoolTakeReturn(benchmark::State& state) {
    MemoryPool<Particle> pool(8);
    // Takes and returns one item ahead of the window. The loop also has at most one item out at a
    // time, well within the 8 passed to the constructor.
    pool.Free(pool.Get());

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        auto item = pool.Get();
        item->age = 1.0f;
        // Ownership goes back to the pool here, which is why the item is moved; it must not be
        // touched afterwards.
        pool.Free(std::move(item));
    }
    window.Report(state);
}
BENCHMARK(BM_MemoryPoolTakeReturn);

// A pooled copy that, like the game's traps, listens while active.
class Listening final : public engine::Behaviour {
protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }

private:
    // The two counters give the enable and disable callbacks a small effect of their own.
    long enables = 0;
    long disables = 0;
};

// range(0): behaviours on the copy (0 = a bare object).
void BM_FastPoolTakeReturn(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    const auto behaviours = static_cast<int>(state.range(0));
    // The argument is part of the name, giving Bench/Pooled0 and Bench/Pooled1, so neither run can
    // look up the other's template.
    const std::string name = "Bench/Pooled" + std::to_string(behaviours);
    // The count is captured by value because the template keeps this function and calls it later,
    // when a copy is built.
    engine::Resources::RegisterTemplate(engine::Template{name, [behaviours](engine::SceneObject& root) {
                                                             for (int i = 0; i < behaviours; ++i) {
                                                                 root.AddComponent<Listening>();
                                                             }
                                                         }});
    // The manager is created first because GetPool is static and is handed no manager to work
    // with.
    engine::SceneObject::Create("Pools")->AddComponent<FastPoolManager>();
    FastPool* pool = FastPoolManager::GetPool(engine::Resources::LoadTemplate(name), true);
    // Makes and returns one copy, so that the cost of building the first one falls outside the
    // window.
    pool->FastDestroy(pool->FastInstantiate());

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        engine::SceneObject* copy = pool->FastInstantiate();
        pool->FastDestroy(copy);
    }
    window.Report(state);
    // The engine is a single shared instance, so it is reset at both ends to keep objects from
    // leaking between benchmarks.
    engine::Engine::Instance().Reset();
}
// The difference between the two rows is what one listening behaviour adds to a take and return.
BENCHMARK(BM_FastPoolTakeReturn)->Arg(0)->Arg(1);

enum class Hazard { None, Shooter, Bomber, Saw, Diver, Spiker };

void BM_WeightedDrawFiveKinds(benchmark::State& state) {
    // The five weights below add up to 30 + 20 + 25 + 15 + 10 = 100, so each reads as a
    // percentage. None is given no weight.
    WeightedRandomizer<Hazard> randomizer(10, 0);
    randomizer.AddOrUpdateValue(Hazard::Shooter, 30);
    randomizer.AddOrUpdateValue(Hazard::Bomber, 20);
    randomizer.AddOrUpdateValue(Hazard::Saw, 25);
    randomizer.AddOrUpdateValue(Hazard::Diver, 15);
    randomizer.AddOrUpdateValue(Hazard::Spiker, 10);

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        // The drawn value is not needed, but it has to count as used or the draw could be
        // optimised away.
        benchmark::DoNotOptimize(randomizer.GetRandom());
    }
    window.Report(state);
}
BENCHMARK(BM_WeightedDrawFiveKinds);

} // namespace

BENCHMARK_MAIN();
