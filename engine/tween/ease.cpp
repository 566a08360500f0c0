/*
 * Turns normalised time into eased progress. Easing::Evaluate clamps the time and picks a formula
 * by ease; short curves are computed in place, while the bounce, elastic and flash families go
 * through the helpers above it. Many in-out cases double the time and join two half-height curves
 * at 0.5. The overshoot and period arguments change meaning with the family. Name and FromInt use
 * the size of the name table as the bound for valid ease numbers.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabolas of equal curvature, each shifted to its own low point. 7.5625 is 2.75 squared, so
// the first reaches exactly 1 at t = 1/2.75. The offsets make the later arcs meet at 1 too: the
// second is 0.5/2.75 wide on each side of its centre, which gives 0.25 + 0.75.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned around in both time and value, so the small bounces come first.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Phase offset of an elastic oscillation. An amplitude below 1 would leave
// the curve short of its end, so it is raised to 1.
float ElasticShift(float& amplitude, float period) {
    // Amplitude is a reference, so the caller's copy is raised as well; callers must get the shift
    // before they use the amplitude. A quarter period is what the asin formula below gives for
    // amplitude 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

// The shift makes the sine term equal -1 / amplitude at t = 1, so the curve arrives at exactly 1
// whatever the amplitude. At t = 0 the decay factor is still 2^-10 rather than zero, which is why
// both ends are returned outright.
float InElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // Must come before the shift and the sine, since the sine divides by the period.
    if (period == 0.0f) {
        period = 0.3f;
    }
    const float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TWO_PI / period));
}

// Here the shift fixes the start: at t = 0 the oscillation is -1 and the added 1 brings it to 0.
// The remainder of the decay near t = 1 is cut off by the early return.
float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    if (period == 0.0f) {
        period = 0.3f;
    }
    const float s = ElasticShift(amplitude, period);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TWO_PI / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // The default period is half as long again as for the one-sided eases, giving 0.45.
    if (period == 0.0f) {
        period = 0.3f * 1.5f;
    }
    const float s = ElasticShift(amplitude, period);
    // Maps time to -1..1. The oscillation grows up to the middle and decays after it, and both
    // halves give 0.5 at the join.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) {
        return -0.5f * (amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TWO_PI / period));
    }
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TWO_PI / period) * 0.5f + 1.0f;
}

// Flash eases: the value runs to the end and back `overshoot` times (rounded,
// at least once), so an odd count ends on the end value and an even one back
// on the start. Each run-and-return shares one peak; `period` (-1 … 1) makes
// the peaks weaken over time (> 0) or grow toward the end (< 0). With an odd
// count the last run always reaches the end value in full.
enum class FlashShape { Linear, In, Out, InOut };

float FlashEase(float t, float overshoot, float period, FlashShape shape) {
    // The default overshoot of 1.70158 rounds to 2, one run to the end value and one back.
    const int steps = std::max(1, static_cast<int>(std::lround(overshoot)));
    const float scaled = t * static_cast<float>(steps);
    // Rounding up assigns a boundary to the run that ends there. With 2 steps, t = 0.5 gives
    // scaled 1, step 1 and u = 1, the peak; t = 0.75 gives step 2 and u = 0.5. The clamp covers t
    // = 0, where rounding up would give step 0.
    const int step = std::clamp(static_cast<int>(std::ceil(scaled)), 1, steps); // 1-based
    const float u = std::clamp(scaled - static_cast<float>(step - 1), 0.0f, 1.0f);
    float p = u;
    switch (shape) {
    case FlashShape::Linear:
        break;
    case FlashShape::In:
        p = u * u;
        break;
    case FlashShape::Out:
        p = 1.0f - (1.0f - u) * (1.0f - u);
        break;
    case FlashShape::InOut:
        p = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        break;
    }
    // Steps 1 and 2 share peak 1, steps 3 and 4 share peak 2; an odd count leaves the last peak
    // with a rising run only.
    const int peaks = (steps + 1) / 2;
    const int peak = (step + 1) / 2; // 1-based
    const float weakening = std::clamp(period, -1.0f, 1.0f);
    float weight = 1.0f;
    // With 4 steps and period 0.5, the peaks weigh 1 and 0.75; with -0.5 they weigh 0.75 and 1.
    if (weakening > 0.0f) {
        weight = 1.0f - weakening * static_cast<float>(peak - 1) / static_cast<float>(peaks);
    } else if (weakening < 0.0f) {
        weight = 1.0f + weakening * static_cast<float>(peaks - peak) / static_cast<float>(peaks);
    }
    // Without this, a positive period would make an odd count stop short of the end value.
    if (steps % 2 == 1 && peak == peaks) {
        weight = 1.0f;
    }
    const bool rising = step % 2 == 1;
    // Falling runs mirror the shaped value, starting at the peak and ending at 0, so neighbouring
    // runs join without a jump.
    return weight * (rising ? p : 1.0f - p);
}

// Equal to 1 - (1 - t)^2, so t = 0.5 gives 0.75. Evaluate also uses it as the fallback.
float OutQuad(float t) {
    return -t * (t - 2.0f);
}

// Indexed by the numeric value of Ease, so the order must match the enumeration. Its length also
// limits what FromInt accepts.
constexpr std::array<std::string_view, 38> NAMES = {
    "Unset",         "Linear",          "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",       "InOutQuad",       "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",      "InOutQuart",      "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",       "InOutExpo",       "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic",    "InOutElastic",    "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",     "InOutBounce",     "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
    "INTERNAL_Zero", "INTERNAL_Custom",
};

} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine:
        return std::sin(t * HALF_PI);
    case Ease::InOutSine:
        return -0.5f * (std::cos(PI * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    // The first half is the in curve at half size, the second the out curve at half size: t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875. The cubic, quart and quint versions follow the same
    // scheme.
    case Ease::InOutQuad: {
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t;
        }
        t -= 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    }
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        t -= 1.0f;
        return t * t * t + 1.0f;
    }
    case Ease::InOutCubic: {
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t;
        }
        t -= 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        t -= 1.0f;
        return -(t * t * t * t - 1.0f);
    }
    case Ease::InOutQuart: {
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t * t;
        }
        t -= 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    }
    case Ease::InOutQuint: {
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * t * t * t * t * t;
        }
        t -= 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    }
    // The power is 2^-10 at t = 0, about 0.001, so the start is returned as exact 0. OutExpo and
    // InOutExpo pin their ends for the same reason.
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo: {
        if (t <= 0.0f) {
            return 0.0f;
        }
        if (t >= 1.0f) {
            return 1.0f;
        }
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
        }
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    }
    case Ease::InCirc:
        return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
        t -= 1.0f;
        return std::sqrt(std::max(0.0f, 1.0f - t * t));
    }
    case Ease::InOutCirc: {
        t *= 2.0f;
        if (t < 1.0f) {
            return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
        }
        t -= 2.0f;
        return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) + 1.0f);
    }
    case Ease::InElastic:
        return InElastic(t, overshoot, period);
    case Ease::OutElastic:
        return OutElastic(t, overshoot, period);
    case Ease::InOutElastic:
        return InOutElastic(t, overshoot, period);
    // Negative while t is below overshoot / (overshoot + 1), about 0.63 by default; that is the
    // swing backwards before the start. The default dips about 10% below 0.
    case Ease::InBack:
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack: {
        t -= 1.0f;
        return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, which would shrink the swing. The factor 1.525 makes
        // up for it, so the default still swings out by about 10% at either side.
        const float s = overshoot * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) {
            return 0.5f * (t * t * ((s + 1.0f) * t - s));
        }
        t -= 2.0f;
        return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs a full bounce curve at double speed and half height, meeting at 0.5.
        return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::Flash:
        return FlashEase(t, overshoot, period, FlashShape::Linear);
    case Ease::InFlash:
        return FlashEase(t, overshoot, period, FlashShape::In);
    case Ease::OutFlash:
        return FlashEase(t, overshoot, period, FlashShape::Out);
    case Ease::InOutFlash:
        return FlashEase(t, overshoot, period, FlashShape::InOut);
    // Ignores t, so the end value applies from the first evaluation.
    case Ease::INTERNAL_Zero:
        return 1.0f;
    case Ease::Unset:
    case Ease::OutQuad:
    case Ease::INTERNAL_Custom:
    default:
        return OutQuad(t);
    }
}

std::string_view Easing::Name(Ease ease) {
    const auto i = static_cast<int32_t>(ease);
    if (i < 0 || i >= static_cast<int32_t>(NAMES.size())) {
        return "Unknown";
    }
    return NAMES[static_cast<size_t>(i)];
}

// The range check comes before the cast, so numbers beyond the table never become an Ease here.
Ease Easing::FromInt(int32_t value) {
    if (value < 0 || value >= static_cast<int32_t>(NAMES.size())) {
        return Ease::Unset;
    }
    return static_cast<Ease>(value);
}

} // namespace engine
