#pragma once

#include "gameplay/content_enums.hpp"

#include <string>
#include <string_view>

// The three bosses ("Boss/<kind>") and the Gorlo boss's shot
// ("BossProjectile/Boss_Gorlo"), tuned by data/templates/bosses.json.
class BossTemplates final {
public:
    static constexpr std::string_view TUNING_FILE = "bosses.json";

    // Registers every template; registering again replaces them.
    static void Register();
    static std::string BossName(BossType type);
    static std::string ProjectileName(BossType type);
};
