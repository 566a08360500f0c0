#include "engine/wall_clock.hpp"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// 2025-01-01 12:00 local: a fixed start so every headless run sees the same
// dates, whatever day it runs on.
constexpr double SIMULATED_START = 1735732800.0;

struct ClockState {
    bool simulated = false;
    DateTime simulatedNow{SIMULATED_START};
};

ClockState& State() {
    static ClockState state;
    return state;
}

} // namespace

DateTime WallClock::Now() {
    const ClockState& s = State();
    return s.simulated ? s.simulatedNow : SystemNow();
}

void WallClock::UseSimulated(bool simulated) {
    State().simulated = simulated;
}

bool WallClock::IsSimulated() {
    return State().simulated;
}

void WallClock::SetSimulated(DateTime now) {
    State().simulatedNow = now;
}

void WallClock::Reset() {
    State() = ClockState{true, DateTime{SIMULATED_START}};
}

void WallClock::AdvanceSimulated(double seconds) {
    State().simulatedNow.seconds += seconds;
}

DateTime WallClock::SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const double utcSeconds = duration<double>(now.time_since_epoch()).count();
    // The offset is taken for the current instant, so it follows daylight
    // saving changes as they happen.
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) {
        return {utcSeconds};
    }
    return {utcSeconds + static_cast<double>(local.tm_gmtoff)};
}

} // namespace engine
