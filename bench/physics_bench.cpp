// Physics queries and the fixed step among a room-sized crowd of colliders.
// Each benchmark warms its subject first and reports "allocs_per_op": heap
// allocations per iteration once warm, which must stay 0.
#include "allocation_window.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using engine::Collider;
using engine::Physics;
using engine::SceneObject;
using engine::Vector3;

// Counts contacts so the step has someone to deliver to.
class ContactSink final : public engine::Behaviour {
public:
    // One tally for enter, stay and exit alike, so it counts delivered events, not distinct
    // contacts, and a lasting contact can add to it step after step.
    long contacts = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerStay(Collider&) override { ++contacts; }
    void OnTriggerExit(Collider&) override { ++contacts; }
};

// 300 colliders over a 40 × 30 room in the play plane: platforms (boxes on
// layers 12 and 14), diamonds (sphere triggers) and characters (capsules).
// Returns the trigger objects, which the step benchmark moves around.
std::vector<SceneObject*> BuildRoom(int triggers) {
    // The benchmark library may run a benchmark function several times to settle its iteration
    // count, so each run starts from a reset engine before adding its 300 objects.
    engine::Engine::Instance().Reset();
    std::vector<SceneObject*> moving;
    for (int i = 0; i < 300; ++i) {
        // Column from the remainder, row from the integer division, 2 units apart: i = 47 is
        // column 7 of row 2, at x = -6, y = -11. Columns span x = -20 to 18, rows y = -15 to 13.
        float x = static_cast<float>(i % 20) * 2.0f - 20.0f;
        float y = static_cast<float>(i / 20) * 2.0f - 15.0f;
        SceneObject* o = SceneObject::Create("c");
        o->transform().SetPosition({x, y, 0.0f});
        // The lowest indexes become triggers, so they fill the room from the bottom row up: 50 of
        // them take two rows and half of the third.
        if (i < triggers) {
            auto& s = o->AddComponent<engine::SphereCollider>(Vector3::zero(), 0.4f);
            s.SetIsTrigger(true);
            o->AddComponent<ContactSink>();
            moving.push_back(o);
        } else if (i % 3 == 0) {
            o->AddComponent<engine::CapsuleCollider>(Vector3::zero(), 0.3f, 1.5f);
        } else {
            // Parity picks the layer among the indexes that 3 does not divide: 50 and 52 go on
            // layer 12, 53 on layer 14, while 51 is a capsule and gets no layer here.
            o->SetLayer(i % 2 == 0 ? 12 : 14);
            o->AddComponent<engine::BoxCollider>(Vector3::zero(), Vector3(1.6f, 0.3f, 1.0f));
        }
    }
    return moving;
}

void BM_RaycastAmong300(benchmark::State& state) {
    BuildRoom(50);
    // One bit per layer, so the ray considers the platform boxes alone.
    const int mask = (1 << 12) | (1 << 14);
    engine::RaycastHit hit;
    int step = 0;
    benchmark::DoNotOptimize(Physics::Raycast({0.0f, 0.5f, 0.0f}, Vector3::down(), hit, 3.0f, mask));
    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        // The player's platform ray, from a different spot each time.
        float x = static_cast<float>(step++ % 37) - 18.0f;
        // The ray runs from y = 0.5 to -2.5, where the only row centred is y = -1. Odd x fall
        // midway between columns. At x = -16 it meets box 142, while at x = -18 stands capsule
        // 141, which the mask leaves out, so hits and misses both get timed.
        benchmark::DoNotOptimize(Physics::Raycast({x, 0.5f, 0.0f}, Vector3::down(), hit, 3.0f, mask));
    }
    window.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_RaycastAmong300);

void BM_RaycastNonAllocAcrossTheRoom(benchmark::State& state) {
    BuildRoom(50);
    std::array<engine::RaycastHit, 10> hits;
    // The ray starts left of the grid and climbs 0.7 per unit of x: it is at y = -10.5 by the
    // first column and passes the top row near x = 13.6, crossing the room diagonally.
    benchmark::DoNotOptimize(
        Physics::RaycastNonAlloc({-25.0f, -14.0f, 0.0f}, {1.0f, 0.7f, 0.0f}, hits.data(), 10));
    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Physics::RaycastNonAlloc({-25.0f, -14.0f, 0.0f}, {1.0f, 0.7f, 0.0f}, hits.data(), 10));
    }
    window.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_RaycastNonAllocAcrossTheRoom);

void BM_OverlapSphereAmong300(benchmark::State& state) {
    BuildRoom(50);
    std::array<Collider*, 10> cols{};
    int step = 0;
    benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc({0.0f, -0.5f, 0.0f}, 0.3f, cols.data(), 10));
    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        // The player's ground test.
        float x = static_cast<float>(step++ % 37) - 18.0f;
        // The last count must not exceed the size of cols, since the query writes through a bare
        // pointer.
        benchmark::DoNotOptimize(
            Physics::OverlapSphereNonAlloc({x, -0.5f, 0.0f}, 0.3f, cols.data(), 10, Physics::ALL_LAYERS));
    }
    window.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_OverlapSphereAmong300);

void BM_FixedStepWith100MovingTriggers(benchmark::State& state) {
    std::vector<SceneObject*> moving = BuildRoom(100);
    auto& world = engine::PhysicsWorld::Get();
    float phase = 0.0f;
    auto moveAll = [&]() {
        phase += 0.05f;
        for (size_t i = 0; i < moving.size(); ++i) {
            Vector3 p = moving[i]->transform().position();
            // The offset adds to the current position, so the steps accumulate into a swing:
            // object 0 drifts about 4 units right and back in some 126 steps (2π / 0.05). The
            // index shifts each phase by one radian, so neighbours move relative to each other
            // instead of sliding as one rigid row.
            p.x += std::sin(phase + static_cast<float>(i)) * 0.1f;
            moving[i]->transform().SetPosition(p);
        }
    };
    for (int i = 0; i < 300; ++i) { // warm over two periods: contacts come and go
        moveAll();
        world.FixedStep(0.02f);
    }
    auto events = [&]() {
        long total = 0;
        for (SceneObject* o : moving) {
            total += o->GetComponent<ContactSink>()->contacts;
        }
        return total;
    };
    // Taken after the warm-up, whose 300 steps have already raised the tallies; only the
    // difference belongs to the timed steps.
    long eventsBefore = events();
    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        // The moves are timed along with the step, so the result includes 100 position updates.
        moveAll();
        world.FixedStep(0.02f);
    }
    window.Report(state);
    // Divided by the iteration count: 48,000 new events over 1,000 steps would show as 48.
    state.counters["events_per_step"] =
        benchmark::Counter(static_cast<double>(events() - eventsBefore), benchmark::Counter::kAvgIterations);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_FixedStepWith100MovingTriggers);

} // namespace

BENCHMARK_MAIN();
