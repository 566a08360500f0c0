#pragma once

#include "gameplay/game_effect_type.hpp"

#include <string>
#include <string_view>

namespace engine {
struct Template;
}

// The eleven pooled game effects (smoke, blood, warning marks, bursts, the
// booster shot), each with its EffectDestroy kind and time; tuned by
// data/templates/effects.json.
class EffectTemplates final {
public:
    static constexpr std::string_view TUNING_FILE = "effects.json";

    // Registers every effect as "Effect/<kind name>".
    static void Register();
    static std::string NameOf(GameEffectType type);
};
