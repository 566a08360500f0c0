/*
 * Converts GameEffectType values to their names and back through one table, where a name's
 * position is the enumerator's number, so both must keep the same order.
 */
#include "gameplay/game_effect_type.hpp"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<std::string_view, GAME_EFFECT_TYPE_COUNT> GAME_EFFECT_TYPE_NAMES{
    "None",          "Blood",     "Soul",       "EggExplosion",         "Dangerous",
    "Cloud",         "BloodPool", "BoosterBullet", "BoosterBulletExplosion", "StarExplosion",
    "DangerousBoss", "Shield_Explosion"};

} // namespace

std::string_view ToString(GameEffectType value) {
    // A negative value such as -1 becomes a huge size_t, so the single upper bound check rejects
    // it too.
    const auto index = static_cast<std::size_t>(value);
    return index < GAME_EFFECT_TYPE_NAMES.size() ? GAME_EFFECT_TYPE_NAMES[index] : std::string_view{};
}

bool TryParse(std::string_view text, GameEffectType& out) {
    for (std::size_t i = 0; i < GAME_EFFECT_TYPE_NAMES.size(); ++i) {
        if (GAME_EFFECT_TYPE_NAMES[i] == text) {
            out = static_cast<GameEffectType>(i);
            return true;
        }
    }
    return false;
}
