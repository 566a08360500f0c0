#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one shared, seedable generator. Every random draw of the game goes
// through it so a seeded run is reproducible frame for frame.
class Random final {
public:
    static void InitState(uint32_t seed);
    // The seed last given to InitState (12345 until then), for generators
    // kept apart from this one that must still follow the run's seed.
    static uint32_t Seed();
    // Integer in [minInclusive, maxExclusive); returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static std::mt19937& Generator();
};

} // namespace engine
