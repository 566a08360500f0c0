#pragma once

#include "engine/wall_clock.hpp"

#include <cstdint>
#include <functional>

namespace Zelmar::Core {

// Local time corrected by an offset in whole seconds, so that moving the
// device clock does not move this one. The offset comes from a platform
// source, read when a session starts (application start or resume); without
// a source the offset is 0 and this is the plain local clock.
class UnbiasedClock final {
public:
    using OffsetSource = std::function<int64_t()>;

    // 2015-01-01 00:00 local time on the wall clock's scale (seconds since
    // 1970-01-01 00:00 local time).
    static constexpr double EPOCH_2015 = 1420070400.0;

    // The clock every countdown reads.
    static UnbiasedClock& Shared();

    engine::DateTime Now() const;
    // Whole seconds since 2015-01-01 00:00 local time.
    int64_t SecondsSince2015() const;

    int64_t TimeOffset() const { return timeOffset; }
    void SetOffsetSource(OffsetSource source);
    // The application started or came back to the foreground.
    void SessionStart();
    // The application went to the background or is quitting.
    void SessionEnd();

private:
    OffsetSource offsetSource;
    int64_t timeOffset = 0;
};

} // namespace Zelmar::Core
