#pragma once

#include <string_view>

namespace engine {
class Transform;
}
class PauseMenu;

// Builds the pause menu (placement in data/ui/pause_layout.json) with the
// settings panel it opens, and the HUD's pause button under `hud`.
class PauseMenuScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/pause_layout.json";
    // Over every other panel and the tutorials, under the touch hand.
    static constexpr int SORTING_ORDER = 50;

    static PauseMenu& Build(engine::Transform& parent, engine::Transform* hud);
};
