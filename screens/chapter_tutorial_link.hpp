#pragma once

#include <functional>

// The chapter map starts and ends the chapter tutorial's steps, but the
// tutorial is a separate screen that may not be part of the scene. The
// tutorial connects itself here when it wakes; until it does, the map's
// calls do nothing.
class ChapterTutorialLink final {
public:
    struct Steps {
        std::function<void()> startStepNextRoom;
        std::function<void()> completeRoomTut;
        std::function<void()> startStepKey;
    };

    static void Connect(Steps steps);
    static void Disconnect();
    static bool Connected();

    // The next-level highlight (the map was set up at chapter 1, level 1).
    static void StartStepNextRoom();
    // The player tapped a level node.
    static void CompleteRoomTut();
    // A key has landed in the boss node's bag.
    static void StartStepKey();
};
