#pragma once

#include <string_view>

namespace engine {
class Transform;
}
class HandController;

// The touch hand overlay (data/ui/hand_layout.json): a canvas above every
// screen that never catches touches, with the hand, its shadow and the
// click burst.
class HandControllerScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/hand_layout.json";
    static constexpr int OVERLAY_ORDER = 100;
    static constexpr float TAP_TIME = 0.15f;

    static HandController* Build(engine::Transform* parent = nullptr);
};
