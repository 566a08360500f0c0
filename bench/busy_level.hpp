#pragma once

#include <cstdint>
#include <functional>

namespace benchutil {

// The real game, headless, as a player runs it: the command-line run loop
// with its scenes, UI, HUD, services and simulated ad network, started in
// level 6-10 from a save past every tutorial (the chapter's time limits
// raised so that the level lasts past frame 6,600), the booster panel dismissed
// by scripted presses, with or without the built-in bot playing. `onFrame`
// is called in every frame's render phase with the number of that frame
// (1 for the first). Returns true when the game ran
// all `frames` frames and exited cleanly.
bool RunBusyLevel(int64_t frames, bool bot, const std::function<void(int64_t)>& onFrame);

// The same run, or the game from its splash screen, headless or in a window.
struct GameRun {
    int64_t frames = 0;
    bool bot = false;
    // A window of this size (under a display) instead of headless.
    int windowWidth = 0;
    int windowHeight = 0;
    // From the splash screen on a fresh save (no level started).
    bool splash = false;
    // With the busy level's save instead (its tutorials done): from the
    // splash to the chapter map, which then waits for the player.
    bool pastTutorials = false;
};
bool RunGame(const GameRun& run, const std::function<void(int64_t)>& onFrame);

// CPU time of the whole process (every thread: a software rasteriser's
// too), in seconds.
double ProcessCpuSeconds();
// A steady clock, in seconds.
double WallSeconds();

// CPU time of the calling thread, in seconds: the frame loop's own cost,
// not what other programs on a loaded machine take from it.
double ThreadCpuSeconds();

} // namespace benchutil
