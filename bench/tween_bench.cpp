// Tween stepping cost. Each benchmark warms its tweens first (records taken
// from the pool, start values read) and reports "allocs_per_op": heap
// allocations per frame once running, which must stay 0.
#include "allocation_window.hpp"

#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Tweens;
using engine::TweenSystem;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int TWEENS = 500;

std::vector<SceneObject*> MakeObjects(int n) {
    std::vector<SceneObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        objects.push_back(SceneObject::Create("tweened"));
    }
    return objects;
}

// One frame that starts the tweens, then the timed frames, with what they
// allocate.
void AnimateFrames(benchmark::State& state) {
    TweenSystem& tweens = TweenSystem::Instance();
    tweens.Animate(FRAME, FRAME);

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        tweens.Animate(FRAME, FRAME);
    }
    window.Report(state);
}

// 500 endless moves, the common case (needles, glows, idle bobbing).
void BM_FiveHundredMovesPerFrame(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    auto objects = MakeObjects(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        Tweens::LocalMove(objects[static_cast<size_t>(i)]->transform(), {1.0f, static_cast<float>(i), 0.0f},
                          1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    AnimateFrames(state);
    state.counters["tweens"] = static_cast<double>(Tweens::PlayingCount());
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_FiveHundredMovesPerFrame);

// 500 tweens of mixed kinds: moves, rotations, scales, punches, function
// targets with callbacks, and sequences of two tweens.
void BM_FiveHundredMixedTweensPerFrame(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    auto objects = MakeObjects(TWEENS);
    static float sink = 0.0f;
    for (int i = 0; i < TWEENS; ++i) {
        engine::Transform& t = objects[static_cast<size_t>(i)]->transform();
        switch (i % 5) {
        case 0:
            Tweens::Move(t, {2, 3, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutBack);
            break;
        case 1:
            Tweens::LocalRotate(t, {0, 0, 90}, 0.7f)
                .SetLoops(-1, LoopType::Incremental)
                .SetEase(Ease::Linear);
            break;
        case 2:
            Tweens::PunchScale(t, {0.2f, 0.2f, 0}, 0.5f, 4, 0.5f).SetLoops(-1);
            break;
        case 3:
            Tweens::Count(0.0f, 1.0f, 0.9f, [](float v) { sink = v; })
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true)
                .OnUpdate([] { sink += 1.0f; });
            break;
        default: {
            engine::Sequence s = Tweens::NewSequence();
            s.Append(Tweens::LocalMoveX(t, 1.0f, 0.4f)).Append(Tweens::Scale(t, 1.3f, 0.4f));
            s.SetLoops(-1, LoopType::Yoyo);
            break;
        }
        }
    }
    AnimateFrames(state);
    benchmark::DoNotOptimize(sink);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_FiveHundredMixedTweensPerFrame);

// Tweens made and finished every frame: records come back from the pool.
void BM_ShortTweenChurn(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    auto objects = MakeObjects(50);
    TweenSystem& tweens = TweenSystem::Instance();
    auto spawn = [&objects] {
        for (SceneObject* o : objects) {
            Tweens::LocalMoveY(o->transform(), 1.0f, FRAME * 0.5f).SetId(3).OnComplete([] {});
        }
    };
    spawn();
    tweens.Animate(FRAME, FRAME);
    tweens.Animate(FRAME, FRAME);

    const benchutil::AllocationWindow window;
    for (auto _ : state) {
        spawn();
        tweens.Animate(FRAME, FRAME);
    }
    window.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_ShortTweenChurn);

} // namespace

BENCHMARK_MAIN();
