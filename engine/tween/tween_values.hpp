#pragma once

// Internal: reading, deriving and writing the value of one tween. The timing
// (delays, loops, sequences) lives in TweenSystem.

#include "engine/tween/tween_core.hpp"

#include <cstdint>

namespace engine::detail {

class TweenValues final {
public:
    // Start-up, when the tween first plays after its delay: reads the start
    // value from the target (unless From already fixed it) and derives the
    // end value and the change.
    static void Startup(TweenCore& c);
    // Turns a fresh tween into a From tween: the target's current value
    // becomes the end, the given value (or current + given) the start, and
    // the target jumps to the start at once. False when the kind has no From.
    static bool MakeFrom(TweenCore& c, bool relative);
    // Writes the value for time `position` inside loop `loop`.
    static void Apply(TweenCore& c, int loop, float position);
    // Progress of the tween's ease (or curve, or function) at normalised time.
    static float EaseAt(const TweenCore& c, float t);
    // Restarts the shake directions from a known state (engine reset).
    static void SeedShakes(uint32_t seed);

private:
    static void ReadCurrent(TweenCore& c, std::array<float, 4>& out);
    static void ComputeChange(TweenCore& c);
    static void WriteEased(TweenCore& c, float eased, int increments);
    static void BuildShakePoints(TweenCore& c);
};

} // namespace engine::detail
