#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The standard easing functions. The numbers are part of the authored data
// (UI motion records store them as 32-bit integers), so the order is fixed:
// never insert or reorder values.
enum class Ease : int32_t {
    Unset = 0, // "no ease chosen": evaluates as the library default (OutQuad)
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
    INTERNAL_Zero = 36,   // zero-length tweens: always at the end value
    INTERNAL_Custom = 37, // an authored curve or function stands in for the ease
};

// Evaluation of the eases on normalised time.
class Easing final {
public:
    // Back eases: how far they swing past the ends. Elastic eases use the
    // same parameter as amplitude; flash eases as the number of flashes.
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;
    // Elastic eases: oscillation period (0 picks 0.3). Flash eases: how the
    // flashes weaken over time (-1 … 1, 0 for even flashes).
    static constexpr float DEFAULT_PERIOD = 0.0f;

    // Progress for normalised time t (0 at the start, 1 at the end; t is
    // clamped to 0..1). Back and elastic eases may leave 0..1 in between.
    // Unset, INTERNAL_Custom and any value outside the enumeration evaluate as
    // OutQuad, so a corrupt authored number still gives a sensible motion.
    static float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT,
                          float period = DEFAULT_PERIOD);

    // The enumerator's name ("OutQuad"); "Unknown" outside the enumeration.
    static std::string_view Name(Ease ease);
    // Authored integer → ease; values outside 0..37 give Unset.
    static Ease FromInt(int32_t value);
};

} // namespace engine
