#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The game's shared enumerations. Tables name their values in JSON, so each
// enumeration has a name for every value and a strict (case-sensitive) parser.

enum class TrapType : int { None = 0, Gorlo = 1, Gorlina = 2, Krompa = 3, SkreeBird = 4, Zindle = 5 };

enum class BossType : int { None = 0, Boss_SkreeBird = 1, Boss_Gorlina = 2, Boss_Gorlo = 3 };

enum class LevelType : int { None = 0, Normal_Level = 1, Boss_Level = 2 };

enum class PointType : int { None = 0, Coin = 1, Booster = 2 };

enum class StepState : int { None = 0, Lock = 1, Unlock = 2, Complete = 3 };

enum class ImposterSkinType : uint8_t {
    Red = 0,
    Yellow = 1,
    RedAstronaut = 2,
    YellowCaptain = 3,
    OrangeMachanic = 4,
    BlueToiletPaperHat = 5,
    PinkSkiGoggles = 6,
    GreenNinja = 7,
    OrangeCat = 8,
    BlueDog = 9,
    PurpleEggHat = 10,
    YellowBlackSuit = 11,
};

enum class ItemState : uint8_t { Lock = 0, Unlock = 1, Used = 2 };

enum class BuyMethodType : uint8_t { Free = 0, Point = 1, Ads = 2 };

// Number of named values of each enumeration (the highest value plus one).
inline constexpr int TRAP_TYPE_COUNT = 6;
inline constexpr int BOSS_TYPE_COUNT = 4;
inline constexpr int LEVEL_TYPE_COUNT = 3;
inline constexpr int POINT_TYPE_COUNT = 3;
inline constexpr int STEP_STATE_COUNT = 4;
inline constexpr int IMPOSTER_SKIN_TYPE_COUNT = 12;
inline constexpr int ITEM_STATE_COUNT = 3;
inline constexpr int BUY_METHOD_TYPE_COUNT = 3;

// The value's name as written in the tables; "" for a value outside the
// enumeration (a stored byte can hold anything).
std::string_view ToString(TrapType value);
std::string_view ToString(BossType value);
std::string_view ToString(LevelType value);
std::string_view ToString(PointType value);
std::string_view ToString(StepState value);
std::string_view ToString(ImposterSkinType value);
std::string_view ToString(ItemState value);
std::string_view ToString(BuyMethodType value);

// Exact, case-sensitive name lookup; false (out untouched) when the text is
// not a value name.
bool TryParse(std::string_view text, TrapType& out);
bool TryParse(std::string_view text, BossType& out);
bool TryParse(std::string_view text, LevelType& out);
bool TryParse(std::string_view text, PointType& out);
bool TryParse(std::string_view text, StepState& out);
bool TryParse(std::string_view text, ImposterSkinType& out);
bool TryParse(std::string_view text, ItemState& out);
bool TryParse(std::string_view text, BuyMethodType& out);

// The same lookups as an optional, for callers that name the enumeration.
template <class E> std::optional<E> ParseEnum(std::string_view text) {
    E value{};
    if (TryParse(text, value)) {
        return value;
    }
    return std::nullopt;
}
