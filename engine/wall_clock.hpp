#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A local date-time, kept as seconds (with fraction) since 1970-01-01 00:00
// local time, so differences are plain subtraction.
struct DateTime {
    double seconds = 0.0;

    double operator-(DateTime o) const { return seconds - o.seconds; }
    DateTime AddSeconds(double s) const { return {seconds + s}; }
    auto operator<=>(const DateTime&) const = default;
};

// The wall clock the game reads for grace periods and ad pacing. Windowed
// runs read the system's local time; headless runs use a simulated clock that
// the frame loop advances by real frame time, so tests are deterministic.
class WallClock final {
public:
    static DateTime Now();
    static void UseSimulated(bool simulated);
    static bool IsSimulated();
    // Sets the simulated time (ignored by the system clock).
    static void SetSimulated(DateTime now);
    static void AdvanceSimulated(double seconds);
    // Back to the simulated clock at its fixed start (tests, engine reset).
    static void Reset();
    // Local time of the system, whatever the mode.
    static DateTime SystemNow();
};

} // namespace engine
