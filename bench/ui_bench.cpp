// Cost of the UI framework at play: a panel's full show-and-hide cycle with
// its motions and pooled background, and the HUD updates a level makes every
// frame. Both report heap allocations per operation.

#include "allocation_window.hpp"

#include "content/ui_screens.hpp"
#include "screens/main_panel.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/game_manager.hpp"
#include "gameplay/sprite_collection.hpp"

#include "ui/ui_background.hpp"
#include "ui/ui_element.hpp"
#include "ui/ui_panel.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Instance().Tick(FRAME);
    }
}

engine::SceneObject* CreateRect(std::string name, engine::Transform* parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(std::move(name), parent);
}

// A UI manager with a background template and one sliding, fading panel.
Zelmar::UI::UIPanel* BuildPanelScene(engine::Template& scene) {
    scene.name = "UiBenchScene";
    scene.createRoot = &engine::SceneObject::CreateWith<engine::RectTransform>;
    scene.build = [](engine::SceneObject& root) {
        root.AddComponent<engine::Canvas>();
        auto& manager = root.AddComponent<UIMainManager>();
        engine::SceneObject* bg = CreateRect("Background", &root.transform());
        bg->AddComponent<engine::Canvas>().SetOverrideSorting(true);
        bg->AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});
        auto& bgElement = bg->AddComponent<Zelmar::UI::UIElement>();
        bgElement.inAnimations.fade.enabled = true;
        bgElement.outAnimations.fade.enabled = true;
        manager.background = &bg->AddComponent<Zelmar::UI::UIBackground>();

        engine::SceneObject* panelObject = CreateRect("Panel", &root.transform());
        static_cast<engine::RectTransform&>(panelObject->transform()).SetSizeDelta({800, 1000});
        auto& panel = panelObject->AddComponent<Zelmar::UI::UIPanel>();
        panel.startHidden = true;
        panel.inAnimations.move.enabled = true;
        panel.inAnimations.move.moveDirection = Zelmar::UI::MoveDirection::Left;
        panel.inAnimations.fade.enabled = true;
        panel.outAnimations.move.enabled = true;
        panel.outAnimations.move.moveDirection = Zelmar::UI::MoveDirection::Right;
        panel.outAnimations.fade.enabled = true;
    };
    engine::SceneObject* root = engine::Instantiate(scene);
    return root->GetComponentInChildren<Zelmar::UI::UIPanel>(true);
}

// Shows and hides a panel, `afterShow` frames after the show and
// `afterHide` after the hide, warm first (pools of tweens and routines at
// their working size); the allocations of a timed cycle go to `counter`.
void ShowHidePanel(benchmark::State& state, int afterShow, int afterHide, const char* counter) {
    engine::Engine::Instance().Reset();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Template scene;
    Zelmar::UI::UIPanel* panel = BuildPanelScene(scene);
    Tick(2);
    for (int i = 0; i < 3; ++i) {
        panel->Show(false);
        Tick(afterShow);
        panel->Hide(false);
        Tick(afterHide);
    }
    const benchutil::AllocationWindow allocations;
    for (auto _ : state) {
        panel->Show(false);
        Tick(afterShow);
        panel->Hide(false);
        Tick(afterHide);
    }
    allocations.Report(state, counter);
    engine::Engine::Instance().Reset();
}

// One full cycle: show, let the 0.3 s motions run out, hide, let the hide end.
void PanelShowHideCycle(benchmark::State& state) {
    ShowHidePanel(state, 21, 22, "allocs_per_cycle");
    state.counters["frames_per_cycle"] = 43;
}
BENCHMARK(PanelShowHideCycle)->Unit(benchmark::kMicrosecond);

// The show and hide calls alone, each followed by the frame that starts
// their motions.
void PanelShowHideCalls(benchmark::State& state) { ShowHidePanel(state, 1, 1, "allocs_per_op"); }
BENCHMARK(PanelShowHideCalls)->Unit(benchmark::kMicrosecond);

MainPanel* BuildHud(engine::Template& scene) {
    scene.name = "HudBenchScene";
    scene.build = [](engine::SceneObject& root) {
        auto& manager = engine::SceneObject::Create("GameManager", &root.transform())->AddComponent<GameManager>();
        auto sprites = std::make_shared<SpriteCollection>();
        sprites->heartSprite = {"heart_lost", "heart_full"};
        manager.spriteCollection = sprites;
        manager.SetEnabled(false);
        UiScreens::Place(&root.transform());
    };
    engine::Instantiate(scene);
    return UIMainManager::Instance().mainPanel.Get();
}

// A HUD with a 90 s time bar, `frames` frames after it was built.
MainPanel* StartHud(engine::Template& scene, int frames) {
    engine::Engine::Instance().Reset();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    MainPanel* hud = BuildHud(scene);
    hud->SetTimeBar(90);
    Tick(frames);
    return hud;
}

// What the level controller pushes in a frame where the countdown ticks and
// a point is scored: time, score and hearts.
void PushUpdates(MainPanel& hud, int t) {
    hud.UpdateTime(90 - (t % 90));
    hud.UpdateScore(t % 20, 20);
    hud.UpdateHealth(1 + t % 3);
}

void HudUpdate(benchmark::State& state) {
    engine::Template scene;
    MainPanel* hud = StartHud(scene, 2);
    int t = 0;
    const benchutil::AllocationWindow allocations;
    for (auto _ : state) {
        PushUpdates(*hud, t);
        ++t;
    }
    allocations.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(HudUpdate);

// The same updates with the frame they belong to (the whole UI tree ticks).
void HudFrame(benchmark::State& state) {
    engine::Template scene;
    MainPanel* hud = StartHud(scene, 10);
    int t = 0;
    const benchutil::AllocationWindow allocations;
    for (auto _ : state) {
        PushUpdates(*hud, t);
        engine::Engine::Instance().Tick(FRAME);
        ++t;
    }
    allocations.Report(state);
    engine::Engine::Instance().Reset();
}
BENCHMARK(HudFrame);

} // namespace

BENCHMARK_MAIN();
