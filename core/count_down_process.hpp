#pragma once

#include "core/callback_list.hpp"
#include "core/process.hpp"

#include <cstdint>

namespace Zelmar::Core {

// Counts whole seconds from startNumber down to endNumber, reporting the count
// at launch and at every tick. A tick needs one full second of accumulated
// frame time; the excess is dropped, so ticks are never shorter than a second.
//
// Launched with (n, 0) and advanced every frame it reports n, n − 1, …, 0 and
// then, in the pass that removes it, one last −1: callers use the −1 as the
// "time is up" signal and the 0 as "last second shown".
class CountDownProcess : public Process {
public:
    using OnTimeUpdate = CallbackList<int>::Function;
    using TimeUpdateHandle = CallbackList<int>::Handle;

    CountDownProcess() = default;
    CountDownProcess(int startValue, int endValue);

    // Before a launch; a relaunch starts again from startNumber.
    void SetInfo(int startValue, int endValue);

    TimeUpdateHandle AddTimeUpdateCallback(OnTimeUpdate callback);
    bool RemoveTimeUpdateCallback(TimeUpdateHandle handle);

    int Current() const { return current; }
    int StartNumber() const { return startNumber; }
    int EndNumber() const { return endNumber; }

    void Update(float dt) override;
    // Meant for application suspension, when no frames run: on resume the
    // count drops by the whole seconds spent suspended, on the unbiased clock.
    void Pause(bool isPause) override;
    void OnBegin() override;
    void OnTerminate() override;

protected:
    virtual void TimedUpdate();

private:
    CallbackList<int> timeUpdateCallback;
    int startNumber = 0;
    int endNumber = 0;
    float timer = 0.0f;
    float pausedDuration = 0.0f;
    // Seconds since 2015 on the unbiased clock; 0 = no pause pending.
    int64_t startPauseTime = 0;
    int current = 0;
};

} // namespace Zelmar::Core
