#pragma once

#include <cstdint>
#include <utility>

namespace Zelmar::Core {

// One entry of a WeightedRandomizer.
template <class T>
struct WeightedChance {
    WeightedChance(T value, int32_t weight) : Value(std::move(value)), Weight(weight) {}

    T Value;
    // 0 means never drawn.
    int32_t Weight;
    // Running total of the weights up to and including this entry, as the
    // randomizer last computed it.
    float AdjustedWeight = 0.0f;
};

} // namespace Zelmar::Core
