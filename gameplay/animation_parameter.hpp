#pragma once

#include <string_view>

// The character animator's parameter names.
struct AnimationParameter final {
    static constexpr std::string_view Run = "Run";
    static constexpr std::string_view Die = "Die";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Win = "Win";
    static constexpr std::string_view Attack = "Attack";
    static constexpr std::string_view Falling = "Falling";
    // Fired only by SetJump, which the game does not call.
    static constexpr std::string_view Jump = "Jump";
};
