#pragma once

#include "screens/revive_panel.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the revive panel (placement in data/ui/revive_layout.json): the
// seconds left over a heart and the revive button with its advertisement
// mark.
class RevivePanelScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/revive_layout.json";
    static constexpr int SORTING_ORDER = 20;

    static RevivePanel& Build(engine::Transform& parent);
};
