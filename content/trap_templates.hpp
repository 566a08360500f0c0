#pragma once

#include "gameplay/content_enums.hpp"

#include <string>
#include <string_view>

// The five traps ("Trap/<kind>"), their projectiles ("Projectile/<kind>":
// the Gorlo's shot, the Gorlina's bomb, the Krompa's saw, the Skree bird's
// drop) and the Gorlo's muzzle flash ("TrapEffect/Gorlo"), tuned by
// data/templates/traps.json.
class TrapTemplates final {
public:
    static constexpr std::string_view TUNING_FILE = "traps.json";

    // Registers every template; registering again replaces them.
    static void Register();
    static std::string TrapName(TrapType type);
    static std::string ProjectileName(TrapType type);
    static std::string EffectName(TrapType type);
};
