#include "core/count_down_process.hpp"

#include "core/unbiased_time.hpp"

#include <algorithm>
#include <utility>

namespace Zelmar::Core {

CountDownProcess::CountDownProcess(int startValue, int endValue) : startNumber(startValue), endNumber(endValue) {}

void CountDownProcess::SetInfo(int startValue, int endValue) {
    startNumber = startValue;
    endNumber = endValue;
}

CountDownProcess::TimeUpdateHandle CountDownProcess::AddTimeUpdateCallback(OnTimeUpdate callback) {
    return timeUpdateCallback.Add(std::move(callback));
}

bool CountDownProcess::RemoveTimeUpdateCallback(TimeUpdateHandle handle) {
    return timeUpdateCallback.Remove(handle);
}

void CountDownProcess::OnBegin() {
    timer = 0.0f;
    pausedDuration = 0.0f;
    startPauseTime = 0;
    current = startNumber;
    timeUpdateCallback.Invoke(startNumber);
}

namespace {
constexpr float TICK_TOLERANCE = 1e-4f;
} // namespace

void CountDownProcess::Update(float dt) {
    timer += dt;
    // Sixty float frames of 1/60 s add up to a hair under 1; without the
    // tolerance every "second" of a countdown would last 61 frames.
    if (timer < 1.0f - TICK_TOLERANCE) {
        return;
    }
    current -= 1;
    TimedUpdate();
    if (current > endNumber) {
        timer = 0.0f;
    } else {
        // The timer stays full, so the update the scheduler gives a terminated
        // process in its last pass ticks once more (the endNumber − 1 report).
        Terminate();
    }
}

void CountDownProcess::Pause(bool isPause) {
    if (isPause) {
        startPauseTime = UnbiasedTime::Instance().SecondsSince2015();
        return;
    }
    if (startPauseTime <= 0) {
        return;
    }
    // A clock set back while suspended must not give time back.
    const int64_t paused = std::max<int64_t>(0, UnbiasedTime::Instance().SecondsSince2015() - startPauseTime);
    pausedDuration = static_cast<float>(paused);
    // Consumed here, so a second resume without a new suspension does not
    // subtract the same interval again.
    startPauseTime = 0;
    const int64_t reduced = std::max<int64_t>(static_cast<int64_t>(current) - paused, endNumber);
    current = static_cast<int>(reduced);
    if (endNumber >= current) {
        Terminate();
    }
}

void CountDownProcess::OnTerminate() {
    current = endNumber;
}

void CountDownProcess::TimedUpdate() {
    timeUpdateCallback.Invoke(current);
}

} // namespace Zelmar::Core
