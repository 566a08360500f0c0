#pragma once

#include "core/process.hpp"

namespace Zelmar::Core {

// A process that runs for a fixed duration of accumulated frame time.
// Subclasses apply the progress in TimeUpdated, reading TimePortion; after
// the last frame they see the final value (1) exactly once, from OnTerminate.
class TimedProcess : public Process {
public:
    explicit TimedProcess(float durationSeconds) : duration(durationSeconds) {}

    float Elapsed() const { return t; }
    float Duration() const { return duration; }
    // Elapsed share of the duration; a process without duration counts as done.
    float TimePortion() const { return duration > 0.0f ? t / duration : 1.0f; }

    void Update(float dt) override;
    void Pause(bool isPause) override;
    void OnBegin() override;
    void OnTerminate() override;

protected:
    virtual void TimeUpdated();

private:
    float t = 0.0f;
    const float duration;
};

} // namespace Zelmar::Core
