#pragma once

#include "screens/lose_panel.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the lose panel (placement in data/ui/lose_layout.json): the coins
// paid for the points collected, restart and home.
class LosePanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/lose_layout.json";
    static constexpr int SORTING_ORDER = 20;

    static LosePanel& Build(engine::Transform& parent);
};
