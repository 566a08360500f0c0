#pragma once

#include "screens/got_booster_panel.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the booster-gift panel (placement in data/ui/got_booster_layout.json):
// a glow behind the granted booster's picture and a tap-anywhere catcher.
class GotBoosterPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/got_booster_layout.json";
    // Over the win panel and the progress reward that open with it.
    static constexpr int SORTING_ORDER = 26;

    static GotBoosterPanel& Build(engine::Transform& parent);
};
