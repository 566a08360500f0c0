/*
 * Small float helpers for game code: clamping, interpolation, tolerant comparison, stepping,
 * rounding and wrapping. They are pure functions without shared state, and the wrapping ones build
 * on each other, PingPong on Repeat and Repeat on Clamp.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// std::clamp requires lo <= hi; swapped bounds are undefined behaviour.
constexpr float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
constexpr int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The equality test avoids dividing by zero. A descending range works too: (10, 0, 2.5) gives
// 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
    // The tolerance is relative for large values but never drops below 8e-6, which governs while
    // both magnitudes are under 8.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); } // ties to even, like the engines we mirror
// floor makes negative input wrap upward: Repeat(-1, 3) gives 2. length must not be zero.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    // One period is there and back, twice the length: PingPong(5, 3) keeps t at 5 and returns 3 -
    // |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

} // namespace engine::Mathf
