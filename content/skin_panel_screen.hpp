#pragma once

#include <string_view>

namespace engine {
class Transform;
}
class SkinPanel;

// The authored skin shop (data/ui/skin_layout.json): a header with the back
// button, the open preview area the 3D model stands in, the action button
// with its price and advertisement blocks, and the four-column skin grid;
// and the grid's cell template.
class SkinPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/skin_layout.json";
    static constexpr int PANEL_ORDER = 20;
    static constexpr int GRID_COLUMNS = 4;

    // Registers the cell template (again: replaces it).
    static void RegisterTemplates();
    // Builds the panel, hidden, under `parent` and registers the cell
    // template.
    static SkinPanel* Build(engine::Transform& parent);
};
