/*
 * Checks how a process of fixed length reports its progress, by recording the portion seen at each
 * TimeUpdated call while the scheduler drives it.
 */
#include "core/process_manager.hpp"
#include "core/timed_process.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Zelmar::Core::ProcessManager;
using Zelmar::Core::ProcessState;
using Zelmar::Core::TimedProcess;

namespace {

class PortionRecorder final : public TimedProcess {
public:
    explicit PortionRecorder(float durationSeconds) : TimedProcess(durationSeconds) {}
    std::vector<float> portions;

protected:
    // Read inside the hook, so the list holds what a subclass would see at that moment.
    void TimeUpdated() override { portions.push_back(TimePortion()); }
};

TEST(TimedProcessTest, ProgressIsAppliedEachFrameAndTheFinalValueOnce) {
    ProcessManager manager;
    auto p = std::make_shared<PortionRecorder>(1.0f);
    manager.LaunchProcess(p);
    for (int i = 0; i < 5; ++i) {
        // Steps of 0.25 are exact in binary, so the portions can be compared for equality.
        manager.UpdateProcesses(0.25f);
    }
    // Frame 4 reaches the duration: terminated without a TimeUpdated call;
    // frame 5 runs OnTerminate (the final 1) and a last Update past the end.
    EXPECT_EQ(p->portions, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(p->State(), ProcessState::TERMINATED);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST(TimedProcessTest, ZeroDurationCountsAsDone) {
    ProcessManager manager;
    auto p = std::make_shared<PortionRecorder>(0.0f);
    manager.LaunchProcess(p);
    // No time passes, yet the first pass finishes the process and the second delivers the final 1.
    // Dividing elapsed time by duration would be 0 / 0 here.
    manager.UpdateProcesses(0.0f);
    manager.UpdateProcesses(0.0f);
    EXPECT_EQ(p->portions, std::vector<float>{1.0f});
}

} // namespace
