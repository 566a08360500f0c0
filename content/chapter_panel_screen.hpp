#pragma once

#include "screens/chapter_panel.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

// Builds the chapter map: one map per chapter (named as the chapter's
// stored-settings keys), its level nodes on a winding path with their
// roads, the boss node with its key slots, the avatar, the play and skin
// buttons and the key popup. Placement comes from data/ui/chapter_layout.json,
// the chapters and their paths from data/ui/chapter_map.json.
class ChapterPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/chapter_layout.json";
    static constexpr std::string_view MAP_FILE = "ui/chapter_map.json";
    // Over the HUD, under the end-of-level panels and the coin bar.
    static constexpr int SORTING_ORDER = 10;

    // One authored chapter: its object name, its art, its nodes in path
    // order, each with the nodes it leads to (by index), and its key slots.
    struct ChapterLayout {
        std::string name;
        std::string art;
        int nodeCount = 0;
        std::vector<std::vector<int>> nextSteps; // empty: a single line
        int bossSlots = 3;
    };
    struct MapLayout {
        std::vector<ChapterLayout> chapters;
        int columns = 3;
        float columnSpacing = 300.0f;
        float firstRowY = -560.0f;
        float rowSpacing = 250.0f;
    };

    // Reads the map file; a missing or broken file is reported and gives no chapters.
    static MapLayout LoadMap(std::string_view relativePath = MAP_FILE);
    // Reads map text; false (with an error line) when it is not a map.
    static bool ParseMap(std::string_view json, MapLayout& out);

    // Builds the panel under `parent` from the authored files.
    static ChapterPanel& Build(engine::Transform& parent);
    // Builds the panel from a given map (tests author small maps).
    static ChapterPanel& Build(engine::Transform& parent, const MapLayout& map);
};
