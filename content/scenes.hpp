#pragma once

#include <string_view>

namespace engine {
class Scene;
}

// The build's two scenes: the loading scene and the game scene. Each builder
// places the scene's objects with their authored values; the objects wake
// together once the scene is built.
class Scenes final {
public:
    static constexpr int SPLASH_SCENE_INDEX = 0;
    static constexpr std::string_view SPLASH_SCENE = "SplashScene";
    static constexpr int GAMEPLAY_SCENE_INDEX = 1;
    static constexpr std::string_view GAMEPLAY_SCENE = "Gameplay";

    // Registers both scenes with the scene manager; registering again
    // replaces the earlier entries.
    static void Register();

private:
    static void BuildSplashScene(engine::Scene& scene);
    static void BuildGameplay(engine::Scene& scene);
};
