/*
 * Adds up frame time and marks the process terminated once the duration is reached.
 */
#include "core/timed_process.hpp"

namespace Zelmar::Core {

void TimedProcess::Update(float dt) {
    t += dt;
    if (duration <= t) {
        Terminate();
        // The removing pass also ends here, so TimeUpdated does not run again after OnTerminate.
        return;
    }
    TimeUpdated();
}

void TimedProcess::Pause(bool /*isPause*/) {}

void TimedProcess::OnBegin() {}

void TimedProcess::OnTerminate() {
    t = duration;
    TimeUpdated();
}

void TimedProcess::TimeUpdated() {}

} // namespace Zelmar::Core
