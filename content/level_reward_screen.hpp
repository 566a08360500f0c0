#pragma once

#include "screens/level_reward_controller.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the progress-reward panel (placement in data/ui/level_reward_layout.json):
// the reward skin's picture under its shrinking cover, and the claim (with
// its advertisement or free mark), skip and continue buttons.
class LevelRewardScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/level_reward_layout.json";
    // Over the win panel that opens it, under the coin bar.
    static constexpr int SORTING_ORDER = 25;

    static LevelRewardController& Build(engine::Transform& parent);
};
