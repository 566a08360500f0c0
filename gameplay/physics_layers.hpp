#pragma once

#include <string>
#include <string_view>
#include <vector>

// The scene layers the game's code sets or tests. Their numbers are fixed
// here, their names come from the project's physics settings
// (data/physics.json); Check says where the two disagree, so a renumbered
// layer in the data is a data error rather than a silent change of what
// collides with what.
class PhysicsLayers final {
public:
    static constexpr int DEFAULT = 0;
    static constexpr int GROUND = 3;
    static constexpr int UI = 5;
    // The platform under the player, the one the character stands on.
    static constexpr int PLATFORM = 12;
    // The character after it lost or won: nothing hurts it any more.
    static constexpr int PLAYER_DEAD = 13;
    // Platforms not under the player (the data leaves it unnamed).
    static constexpr int INACTIVE_PLATFORM = 14;

    struct Named {
        int layer;
        std::string_view name;
    };
    static constexpr Named ALL[] = {{DEFAULT, "Default"},       {GROUND, "Ground"},
                                    {UI, "UI"},                 {PLATFORM, "Platform"},
                                    {PLAYER_DEAD, "PlayerDead"}, {INACTIVE_PLATFORM, ""}};

    // One line per layer above whose name in the loaded physics settings is
    // not the one the code expects; empty when all agree.
    static std::vector<std::string> Check();

    PhysicsLayers() = delete;
};
