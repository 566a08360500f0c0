#pragma once

#include <cstdint>

namespace engine {

// The frame clocks, written by the engine at the start of each frame.
struct Time {
    // Game time: scaled by timeScale.
    inline static float deltaTime = 0.0f;
    inline static double time = 0.0;
    // Real time: unaffected by timeScale.
    inline static float unscaledDeltaTime = 0.0f;
    inline static double unscaledTime = 0.0;
    inline static double realtimeSinceStartup = 0.0;
    // 0 freezes game time (no fixed steps, no game-time waits); must be >= 0.
    inline static float timeScale = 1.0f;
    // The player paused the game (a pause menu is up): no game time passes,
    // whatever timeScale says, and timeScale is left as the game set it, so
    // a real-time call that restores it (the end of a slow-motion flash)
    // cannot start the game again under the menu.
    inline static bool paused = false;
    inline static float fixedDeltaTime = 0.02f;
    inline static double fixedTime = 0.0;
    inline static int64_t fixedStepCount = 0;
    inline static bool inFixedTimeStep = false;
    inline static int64_t frameCount = 0;
    // Longest game-time frame the fixed steps will catch up on.
    inline static float maximumDeltaTime = 0.3333f;

    static void Reset();
};

} // namespace engine
