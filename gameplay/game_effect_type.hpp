#pragma once

#include <cstdint>
#include <string_view>

// Index into ObjectPool::gameEffects: which pooled visual effect to take.
enum class GameEffectType : int32_t {
    None = 0, // an EffectDestroy of this kind never returns its object
    Blood = 1,
    Soul = 2,
    EggExplosion = 3,
    Dangerous = 4,
    Cloud = 5,
    BloodPool = 6,
    BoosterBullet = 7,
    BoosterBulletExplosion = 8,
    StarExplosion = 9,
    DangerousBoss = 10,
    Shield_Explosion = 11,
};

inline constexpr int GAME_EFFECT_TYPE_COUNT = 12;

// The value's name as authored ("Shield_Explosion"); "" outside the enumeration.
std::string_view ToString(GameEffectType value);
// Exact, case-sensitive; false (out untouched) when the text is not a name.
bool TryParse(std::string_view text, GameEffectType& out);
