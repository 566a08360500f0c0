#pragma once

#include <functional>
#include <string>
#include <vector>

// Every state of the screens that changes what a player sees: the chapter
// map at a first start and later, the key popup, the shop with each of its
// messages, the HUD in its variants, the booster panel, every end panel
// (the win panel with and without the ad icon), the reward and gift panels,
// and each caption of the three tutorials. A state whose words name the
// controls is also seen as a player at the keyboard and one with a
// controller sees it (its id ends in "-keyboard" or "-gamepad"). The layout
// check looks at each of them and the screen gallery draws each, so a new
// screen or panel is added here once and both see it.
class ScreenStates final {
public:
    struct State {
        std::string id;      // for file names: "shop-not-enough-stars"
        std::string caption; // for people: "shop, Not Enough Stars"
        // The gallery also draws it without the UI, to show what the UI
        // covers (the level under the HUD and where the banner goes).
        bool alsoWithoutUi = false;
    };

    // Builds the game scene at a width × height window (the engine's screen
    // is set to it) and brings it through every state in turn, calling `at`
    // once in each, with its motion finished. What keeps the scene from
    // being built goes to `failed`. Uses the data directory already set and
    // leaves the engine in the last state (the caller resets it).
    static void Visit(int width, int height, const std::function<void(const State&)>& at,
                      const std::function<void(const std::string&)>& failed);

    // Advances the engine by whole frames of 1/60 s.
    static void Seconds(float seconds);

    ScreenStates() = delete;
};
