#pragma once

namespace engine {
class Scene;
}

// The loading scene's one screen: the logo on a night-sky backdrop, a
// progress bar and a caption, on a canvas whose group opacity fades out
// when the game scene is ready.
class SplashScreen final {
public:
    static void Build(engine::Scene& scene);
};
