#pragma once

#include <string_view>

namespace engine {
class Transform;
}
class BoosterTutorial;
class ChapterTutorial;
class MoveTutorial;

// Builds the three tutorials of the game scene on a canvas of their own,
// above every panel, each with its mask, caption and tap catcher. Placement
// comes from data/ui/tutorials_layout.json.
class TutorialsScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/tutorials_layout.json";
    // Over the panels and the coin bar: a highlight must cover them all.
    static constexpr int SORTING_ORDER = 40;

    struct Built {
        MoveTutorial* move = nullptr;
        ChapterTutorial* chapter = nullptr;
        BoosterTutorial* booster = nullptr;
    };

    static Built Build(engine::Transform& parent);
};
