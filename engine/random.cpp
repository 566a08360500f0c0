/*
 * Draws all numbers from one Mersenne Twister and maps its raw 32-bit output to ranges by hand.
 * The seed is stored beside the generator, so Seed() still reports it after draws have moved the
 * state on.
 */
#include "engine/random.hpp"

namespace engine {

namespace {
uint32_t& SeedSlot() {
    static uint32_t seed = 12345u;
    return seed;
}
} // namespace

std::mt19937& Random::Generator() {
    static std::mt19937 gen(SeedSlot());
    return gen;
}

void Random::InitState(uint32_t seed) {
    SeedSlot() = seed;
    Generator().seed(seed);
}

uint32_t Random::Seed() { return SeedSlot(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Plain modulo-free mapping; std::uniform_int_distribution differs across
    // standard libraries, and seeded runs must agree everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Both factors stay below 2^32, so the product fits 64 bits. With span 6, a draw of 2^31 gives
    // 3.
    uint64_t r = (static_cast<uint64_t>(Generator()()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
