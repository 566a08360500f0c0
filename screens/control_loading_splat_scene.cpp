/*
 * Holds the splash until the remote configuration has arrived, then loads the game scene beside it
 * and unloads the loading scene. Start launches the load routine once directly and once more when
 * the bar's slow opening tween ends. Both runs share loadOperation_, and the first to get past its
 * waits sets it, which makes the other stop. From then on the bar shows the real load progress.
 */
#include "screens/control_loading_splat_scene.hpp"

#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/slider.hpp"
#include "services/remote_config/remote_config_manager.hpp"

namespace {
constexpr int GAME_SCENE_INDEX = 1;
constexpr int LOADING_SCENE_INDEX = 0;
} // namespace

void ControlLoadingSplatScene::Start() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (engine::Slider* bar = loadingProgress.Get()) {
        bar->SetValue(0.0f);
    }
    CheckLoadNextScene();
    if (engine::Slider* bar = loadingProgress.Get()) {
        engine::Ref<engine::Slider> ref(bar);
        // The bar creeps to 0.2 over six seconds, so it shows movement while there is no load
        // progress to report yet.
        engine::Tweens::ToFloat([ref] { return ref ? ref->value() : 0.0f; },
                                [ref](float v) {
                                    if (ref) {
                                        ref->SetValue(v);
                                    }
                                },
                                0.2f, 6.0f, bar)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(false)
            .OnComplete([this] { CheckLoadNextScene(); });
    }
}

void ControlLoadingSplatScene::CheckLoadNextScene() {
    StartRoutine(CoLoadNextScene());
}

engine::Routine ControlLoadingSplatScene::CoLoadNextScene() {
    // Only FetchFinish lets the routine go on; any other status keeps the splash up.
    co_await engine::Wait::Until([] {
        return Zelmar::RemoteConfig::RemoteConfigManager::Instance().FetchStatus() ==
               Zelmar::RemoteConfig::RemoteFetchStatus::FetchFinish;
    });
    engine::Log::Info("Remote Finish");
    co_await engine::Wait::Seconds(minimumWaitSeconds);
    // This test must stay after both waits and directly before the load, with no co_await between:
    // the routines take turns only at waits, so two loads cannot start. If the fetch is done at
    // once, the first run gets here after 5 seconds, while the one started by the tween at 6
    // seconds would get here at about 11 and stop.
    if (loadOperation_) {
        co_return; // the other instance is already loading the game scene
    }
    loadOperation_ = engine::SceneManager::LoadSceneAsync(GAME_SCENE_INDEX, engine::LoadSceneMode::Additive);
    // When no operation is returned the routine ends with the loading scene still in place, and
    // loadStarted stays false.
    if (!loadOperation_) {
        co_return;
    }
    while (!loadOperation_->isDone()) {
        if (engine::Slider* bar = loadingProgress.Get()) {
            bar->SetValue(loadOperation_->progress());
        }
        co_await engine::Wait::NextFrame();
    }
    if (engine::Slider* bar = loadingProgress.Get()) {
        // The loop ends without drawing the last step, so the final progress is written once more
        // here.
        bar->SetValue(loadOperation_->progress());
    }
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        engine::Ref<engine::CanvasGroup> ref(group);
        engine::Tweens::Fade(group, [ref] { return ref ? ref->alpha() : 0.0f; },
                             [ref](float a) {
                                 if (ref) {
                                     ref->SetAlpha(a);
                                 }
                             },
                             0.0f, 0.3f);
    }
    if (engine::Scene* own = engine::SceneManager::GetSceneByBuildIndex(LOADING_SCENE_INDEX)) {
        // The game scene takes over as the active one before this one goes.
        if (engine::Scene* game = engine::SceneManager::GetSceneByBuildIndex(GAME_SCENE_INDEX)) {
            engine::SceneManager::SetActiveScene(game);
        }
        engine::SceneManager::UnloadSceneAsync(own);
    }
    co_await engine::Wait::Seconds(0.4f);
}
