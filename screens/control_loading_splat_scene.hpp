#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/scene_manager.hpp"

#include <memory>

namespace engine {
class CanvasGroup;
class Slider;
} // namespace engine

// The splash screen of the loading scene: a progress bar while the remote
// configuration is fetched, then the game scene loaded beside it, a fade,
// and the loading scene unloads itself.
class ControlLoadingSplatScene final : public engine::Behaviour {
public:
    // Seconds the splash stays after the fetch has ended. Direct starts
    // (--start) set it to 0: they skip only this wait.
    inline static float minimumWaitSeconds = 5.0f;

    engine::Ref<engine::Slider> loadingProgress;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Starts the load routine (a second instance ends early if the first has
    // already begun the load).
    void CheckLoadNextScene();
    engine::Routine CoLoadNextScene();

    // True once the game scene load has been started (tests).
    bool loadStarted() const { return loadOperation_ != nullptr; }

protected:
    void Start() override;

private:
    std::shared_ptr<engine::AsyncOperation> loadOperation_;
};
