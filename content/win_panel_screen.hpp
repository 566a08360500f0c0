#pragma once

#include "screens/win_panel.hpp"

#include <string_view>

namespace engine {
struct ParticleSettings;
class Transform;
} // namespace engine

// Builds the win panel (placement in data/ui/win_layout.json): the coins to
// be paid, the five-part multiplier bar with its needle and end markers, the
// claim button with its advertisement mark, "no thanks", and two fireworks
// on an overlay of their own: they go off when the win's follow-up panels
// are done, after the summary itself has closed.
class WinPanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/win_layout.json";
    // Over the chapter map, under the progress reward and the booster gift.
    static constexpr int SORTING_ORDER = 20;
    // Over every end panel, under the tutorials.
    static constexpr int FIREWORKS_SORTING_ORDER = 30;

    static engine::ParticleSettings FireWorkBurst();

    static WinPanel& Build(engine::Transform& parent);
};
