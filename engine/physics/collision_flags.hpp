#pragma once

#include <cstdint>

namespace engine {

// Where a character mover touched something during its last move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when `flags` holds every flag of `wanted`.
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags wanted) {
    return (flags & wanted) == wanted;
}

} // namespace engine
