#pragma once

#include "screens/booter_selected_panel.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the booster panel (placement in data/ui/booster_layout.json): the
// shield and bonus-coin slots, each with its stock, use button, advertisement
// mark and used cover, and the continue (skip) button.
class BoosterPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/booster_layout.json";
    // Over the HUD, under the tutorial that points into it.
    static constexpr int SORTING_ORDER = 22;

    static BooterSelectedPanel& Build(engine::Transform& parent);
};
