/*
 * Translates the game's enumerations to and from their names. Each enumeration has one table, in
 * which a name's position is its numeric value; ToString reads the table by index through NameOf,
 * and TryParse searches it through ValueOf. Both directions share the table, so a name that is
 * printed also parses back to the same value. Adding a value means changing the enumeration, its
 * count and its table together.
 */
#include "gameplay/content_enums.hpp"

#include <array>
#include <cstddef>

namespace {

// Names indexed by value; every enumeration here is dense from 0.
constexpr std::array<std::string_view, TRAP_TYPE_COUNT> TRAP_TYPE_NAMES{"None",   "Gorlo",     "Gorlina",
                                                                        "Krompa", "SkreeBird", "Zindle"};
// The order must follow the enumeration's numbers: Boss_Gorlo is 3 and so stands fourth. Too many
// names fail to compile, but too few leave empty entries at the end without an error.
constexpr std::array<std::string_view, BOSS_TYPE_COUNT> BOSS_TYPE_NAMES{"None", "Boss_SkreeBird",
                                                                        "Boss_Gorlina", "Boss_Gorlo"};
constexpr std::array<std::string_view, LEVEL_TYPE_COUNT> LEVEL_TYPE_NAMES{"None", "Normal_Level",
                                                                          "Boss_Level"};
constexpr std::array<std::string_view, POINT_TYPE_COUNT> POINT_TYPE_NAMES{"None", "Coin", "Booster"};
constexpr std::array<std::string_view, STEP_STATE_COUNT> STEP_STATE_NAMES{"None", "Lock", "Unlock",
                                                                          "Complete"};
// These spellings are what the parser compares against, so correcting one here would stop tables
// that use the present spelling from parsing.
constexpr std::array<std::string_view, IMPOSTER_SKIN_TYPE_COUNT> IMPOSTER_SKIN_TYPE_NAMES{
    "Red",
    "Yellow",
    "RedAstronaut",
    "YellowCaptain",
    "OrangeMachanic",
    "BlueToiletPaperHat",
    "PinkSkiGoggles",
    "GreenNinja",
    "OrangeCat",
    "BlueDog",
    "PurpleEggHat",
    "YellowBlackSuit"};
constexpr std::array<std::string_view, ITEM_STATE_COUNT> ITEM_STATE_NAMES{"Lock", "Unlock", "Used"};
constexpr std::array<std::string_view, BUY_METHOD_TYPE_COUNT> BUY_METHOD_TYPE_NAMES{"Free", "Point", "Ads"};

// Widening to long long lets one range check serve both the int and the uint8_t enumerations,
// negative values included. The views refer to string literals and stay valid for the whole run;
// the empty view has a null data pointer, so it must not be used as a C string.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<long long>(value);
    if (index < 0 || index >= static_cast<long long>(N)) {
        return {};
    }
    return names[static_cast<std::size_t>(index)];
}

// Compares the names in order and writes out only on a match: "Krompa" is found at index 3 and
// gives TrapType::Krompa, while "krompa" gives false.
template <class E, std::size_t N>
bool ValueOf(const std::array<std::string_view, N>& names, std::string_view text, E& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

} // namespace

// The argument's type selects the overload and with it the table. A TrapType holding 9 is past the
// 6 names and gives an empty view.
std::string_view ToString(TrapType value) {
    return NameOf(TRAP_TYPE_NAMES, value);
}
std::string_view ToString(BossType value) {
    return NameOf(BOSS_TYPE_NAMES, value);
}
std::string_view ToString(LevelType value) {
    return NameOf(LEVEL_TYPE_NAMES, value);
}
std::string_view ToString(PointType value) {
    return NameOf(POINT_TYPE_NAMES, value);
}
std::string_view ToString(StepState value) {
    return NameOf(STEP_STATE_NAMES, value);
}
std::string_view ToString(ImposterSkinType value) {
    return NameOf(IMPOSTER_SKIN_TYPE_NAMES, value);
}
// A stored byte of 7 is checked against the 3 names here and gives an empty view instead of a read
// past the table.
std::string_view ToString(ItemState value) {
    return NameOf(ITEM_STATE_NAMES, value);
}
std::string_view ToString(BuyMethodType value) {
    return NameOf(BUY_METHOD_TYPE_NAMES, value);
}

// The type of out selects the overload. ValueOf takes the table and the enumeration as separate
// template arguments, so the compiler does not notice a wrong pairing; each wrapper has to name
// its own table.
bool TryParse(std::string_view text, TrapType& out) {
    return ValueOf(TRAP_TYPE_NAMES, text, out);
}
bool TryParse(std::string_view text, BossType& out) {
    return ValueOf(BOSS_TYPE_NAMES, text, out);
}
bool TryParse(std::string_view text, LevelType& out) {
    return ValueOf(LEVEL_TYPE_NAMES, text, out);
}
bool TryParse(std::string_view text, PointType& out) {
    return ValueOf(POINT_TYPE_NAMES, text, out);
}
bool TryParse(std::string_view text, StepState& out) {
    return ValueOf(STEP_STATE_NAMES, text, out);
}
bool TryParse(std::string_view text, ImposterSkinType& out) {
    return ValueOf(IMPOSTER_SKIN_TYPE_NAMES, text, out);
}
// The same word can stand for different numbers: "Lock" is 0 here but 1 as a StepState.
bool TryParse(std::string_view text, ItemState& out) {
    return ValueOf(ITEM_STATE_NAMES, text, out);
}
// This enumeration has no None, and 0 means Free. After a failed parse a zeroed out still reads as
// Free, so callers must check the result.
bool TryParse(std::string_view text, BuyMethodType& out) {
    return ValueOf(BUY_METHOD_TYPE_NAMES, text, out);
}
