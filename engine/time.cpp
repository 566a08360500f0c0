/*
 * Puts each clock, counter and flag back to its in-class starting value, including the settable
 * timeScale, fixedDeltaTime and maximumDeltaTime.
 */
#include "engine/time.hpp"

namespace engine {

void Time::Reset() {
    deltaTime = 0.0f;
    time = 0.0;
    unscaledDeltaTime = 0.0f;
    unscaledTime = 0.0;
    realtimeSinceStartup = 0.0;
    timeScale = 1.0f;
    paused = false;
    fixedDeltaTime = 0.02f;
    fixedTime = 0.0;
    fixedStepCount = 0;
    inFixedTimeStep = false;
    frameCount = 0;
    maximumDeltaTime = 0.3333f;
}

} // namespace engine
