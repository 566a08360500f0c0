/*
 * Float RGBA colour as a plain value, blended, multiplied and compared component by component; its
 * constructors store components outside 0 to 1 unchanged.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black at zero alpha, so a Lerp from here to white passes through half-grey at 0.5.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static constexpr Color Lerp(Color a, Color b, float t) {
        // Without this, t = 1.5 would overshoot b instead of stopping at it.
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // "#rrggbb" or "#rrggbbaa"; false (and `out` untouched) when malformed.
    static bool FromHex(std::string_view hex, Color& out);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha multiplies too: 0.5 times 0.5 gives 0.25, while white changes nothing.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Exact float comparison, so rounding in a computed colour can make it unequal.
    constexpr bool operator==(const Color&) const = default;
};

} // namespace engine
