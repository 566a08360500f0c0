#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
struct UIDrawItem;
}

// Builds the game scene at each window size the game supports, puts the
// screens through every state of ScreenStates (chapter map, shop with its
// messages, HUD in its variants, every end panel, tutorial captions, each
// in every device's wording where that differs) and reports what a player
// would see as broken:
//   - two visible controls or texts that overlap, or a text that half
//     covers a picture (a label wholly on a picture is its label);
//   - a text wider or taller than its box;
//   - a control or text outside the window or under the advertisement banner;
//   - a plain picture drawn at another aspect than its source.
// Only what lies above the topmost full-window touch blocker counts: a
// panel's dimming hides what is under it.
class LayoutCheck final {
public:
    struct Size {
        int width;
        int height;
    };
    // Phones upright at three densities, two phones taller than 9:16 (19.5:9
    // as a 390 x 844 page at three device pixels per point, and 20:9), and
    // two landscape desktop windows.
    static const std::vector<Size>& Sizes();
    // The banner's share of the window height (the simulated network's banner).
    static constexpr float BANNER_HEIGHT_SHARE = 0.06f;

    struct Problem {
        std::string size;  // "540x960"
        std::string state; // "shop, Not Enough Stars"
        std::string what;
    };

    // Runs every state at every size with the data directory already set;
    // the problems found, none when the screens are sound. Leaves the
    // engine reset.
    static std::vector<Problem> Run(const std::vector<Size>& sizes = Sizes());
    // Runs, writes one line per problem (or a summary) and returns the exit
    // code: 0 when sound, 1 on a problem.
    static int RunAndReport(std::ostream& out);

    // The checks on one collected frame of UI at a window of width × height
    // (screen pixels): what they find is appended to `out` as descriptions.
    static void CheckFrame(const std::vector<engine::UIDrawItem>& items, int width, int height,
                           std::vector<std::string>& out);
    // A text's size on screen from its characters and font size: the
    // renderer's rounded typeface, measured conservatively.
    static float EstimateLineWidth(const std::string& text, float fontPixels);
};
