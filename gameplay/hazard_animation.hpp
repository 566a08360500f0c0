#pragma once

#include <string_view>

// Animator parameter and clip event names shared by the traps, the bosses and
// their templates (the templates bind the events to the operations below).
struct HazardAnimation final {
    // Triggers on every trap animator and on the bosses' animators.
    static constexpr std::string_view ATTACK = "Attack";
    static constexpr std::string_view IDLE = "Idle";
    // Boolean of the Gorlo boss while it is in the air.
    static constexpr std::string_view JUMP = "Jump";

    // Clip events.
    static constexpr std::string_view FIRE = "Fire";
    static constexpr std::string_view CANNON_ATTACK = "CannonAttack";
    static constexpr std::string_view THROW_BOMB = "ThrowBomb";
    static constexpr std::string_view SPAWN_SAW = "SpawnSaw";
    static constexpr std::string_view CAUSE_DAMAGE = "CauseDamage";
    static constexpr std::string_view END_ATTACK = "EndAttack";
};
