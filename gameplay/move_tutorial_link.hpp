#pragma once

#include <functional>

// The spawner and the input read the movement tutorial's step and end its
// steps, but the tutorial lives with the screens, above this layer. The
// tutorial connects itself here when it wakes; until it does, the game
// behaves as with the tutorial finished.
class MoveTutorialLink final {
public:
    // The step at which the movement tutorial is over and the spawner's
    // removal rules apply.
    static constexpr int COMPLETE_STEP = 9;

    static void Connect(std::function<int()> step, std::function<void()> endStep);
    // Also with the way to move the tutorial to a step (the level controller
    // finishes it on every level but the first).
    static void Connect(std::function<int()> step, std::function<void()> endStep,
                        std::function<void(int)> setStep);
    static void Disconnect();
    static bool Connected();

    // The tutorial's current step; COMPLETE_STEP while none is connected.
    static int Step();
    // Ends the tutorial's current step; nothing while none is connected.
    static void EndStep();
    // Puts the tutorial at `step`; nothing while none is connected.
    static void SetStep(int step);
};
