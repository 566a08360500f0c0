#pragma once

#include "screens/win_panel.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the win panel (placement in data/ui/win_layout.json): the coins to
// be paid, the five-part multiplier bar with its needle and end markers, the
// claim button with its advertisement mark, "no thanks", and two fireworks.
class WinPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/win_layout.json";
    // Over the chapter map, under the progress reward and the booster gift.
    static constexpr int SORTING_ORDER = 20;

    static WinPanel& Build(engine::Transform& parent);
};
