#include "core/unbiased_clock.hpp"

#include <cmath>
#include <utility>

namespace Zelmar::Core {

UnbiasedClock& UnbiasedClock::Shared() {
    static UnbiasedClock* clock = new UnbiasedClock();
    return *clock;
}

engine::DateTime UnbiasedClock::Now() const {
    return engine::WallClock::Now().AddSeconds(-static_cast<double>(timeOffset));
}

int64_t UnbiasedClock::SecondsSince2015() const {
    return static_cast<int64_t>(std::floor(Now().seconds - EPOCH_2015));
}

void UnbiasedClock::SetOffsetSource(OffsetSource source) {
    offsetSource = std::move(source);
    SessionStart();
}

void UnbiasedClock::SessionStart() {
    timeOffset = offsetSource ? offsetSource() : 0;
}

void UnbiasedClock::SessionEnd() {
    // The offset stays as it was: a suspended countdown measures its pause
    // across the end and the next start of a session.
}

} // namespace Zelmar::Core
