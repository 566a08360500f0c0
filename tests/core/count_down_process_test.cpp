/*
 * Drives a countdown frame by frame through a process manager and compares the values it reports,
 * each stamped with the pass it came in. The launch reports the start number, each completed
 * second reports one less, and after the end is reached one more pass reports -1 and takes the
 * process off the list. The pause tests swap in a simulated wall clock, so the suspended time
 * taken off at resume is exact.
 */
#include "core/count_down_process.hpp"
#include "core/process_manager.hpp"
#include "core/unbiased_clock.hpp"

#include "engine/wall_clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using Zelmar::Core::CountDownProcess;
using Zelmar::Core::ProcessManager;
using Zelmar::Core::ProcessState;

namespace {

// Compares by value, so a test can check a whole run, values and timing together, against one
// list.
struct Report {
    int frame;
    int value;
    bool operator==(const Report&) const = default;
};

// A scheduler with one countdown whose reports are stamped with the frame
// (0 = the launch, n = the n-th pass).
struct CountDownRun {
    // The recorder is added before any launch, so the launch's own report is caught as frame 0. It
    // holds `this`, so a run must stay where it was made and not be copied or moved.
    CountDownRun(int startNumber, int endNumber) : countdown(std::make_shared<CountDownProcess>(startNumber, endNumber)) {
        countdown->AddTimeUpdateCallback([this](int value) { reports.push_back({frame, value}); });
    }
    void Launch() { manager.LaunchProcess(countdown); }
    void Pass(float dt) {
        // Raised before the update, so a report made during the first pass is stamped 1.
        ++frame;
        manager.UpdateProcesses(dt);
    }
    bool Listed() const {
        const auto& list = manager.Processes();
        return std::find(list.begin(), list.end(), countdown) != list.end();
    }

    ProcessManager manager;
    std::shared_ptr<CountDownProcess> countdown;
    std::vector<Report> reports;
    int frame = 0;
};

// Four passes of 0.25 make a second, so 2, 1 and 0 come in passes 4, 8 and 12.
TEST(CountDownProcessTest, QuarterSecondFramesReportEachSecondThenMinusOne) {
    CountDownRun run(3, 0);
    run.Launch();
    EXPECT_EQ(run.countdown->State(), ProcessState::STARTED);
    for (int i = 0; i < 12; ++i) {
        run.Pass(0.25f);
    }
    EXPECT_EQ(run.countdown->State(), ProcessState::TERMINATED);
    // Reaching 0 ends the countdown but leaves it listed; the next pass reports -1 and removes it.
    EXPECT_TRUE(run.Listed());
    run.Pass(0.25f);
    EXPECT_EQ(run.reports, (std::vector<Report>{{0, 3}, {4, 2}, {8, 1}, {12, 0}, {13, -1}}));
    EXPECT_FALSE(run.Listed());
    run.Pass(0.25f);
    // Still the five reports from before: once removed, the countdown gets no more passes.
    EXPECT_EQ(run.reports.size(), 5u);
}

// Three passes of 0.4 give 1.2 seconds; the 0.2 is thrown away, so the next second again takes
// three passes. If it were carried over, the report of 1 would come in pass 5 instead of 6.
TEST(CountDownProcessTest, ExcessBeyondASecondIsDropped) {
    CountDownRun run(3, 0);
    run.Launch();
    for (int i = 0; i < 9; ++i) {
        run.Pass(0.4f);
    }
    EXPECT_EQ(run.reports, (std::vector<Report>{{0, 3}, {3, 2}, {6, 1}, {9, 0}}));
}

TEST(CountDownProcessTest, RemovedCountdownRelaunchesFromItsStart) {
    CountDownRun run(1, 0);
    run.Launch();
    run.Pass(1.0f);
    // A pass of no length is enough to remove a countdown that has ended.
    run.Pass(0.0f);
    ASSERT_FALSE(run.Listed());
    run.reports.clear();
    // Sets new bounds for the second launch. The frame counter runs on, so the launch report is
    // stamped 2 and the next one, a second later, 4.
    run.countdown->SetInfo(2, 0);
    run.Launch();
    EXPECT_EQ(run.countdown->Current(), 2);
    run.Pass(0.5f);
    run.Pass(0.5f);
    EXPECT_EQ(run.reports, (std::vector<Report>{{2, 2}, {4, 1}}));
}

// One second brings the count from 2 to 1, then it is ended by hand; the callback must already see
// the end number 0 and not the 1 it had reached.
TEST(CountDownProcessTest, TerminationSetsCurrentToEndBeforeTheLastTick) {
    CountDownRun run(2, 0);
    std::vector<int> atTerminate;
    run.countdown->AddTerminateCallback([&] { atTerminate.push_back(run.countdown->Current()); });
    run.Launch();
    run.Pass(1.0f);
    run.countdown->Terminate();
    run.Pass(0.0f);
    EXPECT_EQ(atTerminate, std::vector<int>{0});
    EXPECT_FALSE(run.Listed());
}

// Cancelling from a report handler: at the 0 report the same Update marks the
// countdown terminated again, so the −1 still comes; at an earlier report the
// next pass removes it, reporting only if that pass completes a second.
TEST(CountDownProcessTest, CancelFromAReportHandler) {
    struct Case {
        int cancelAt;
        float dt;
        std::vector<Report> expected;
        bool terminateCallbackRan;
    };
    // In the third case the 1 comes in pass 2 and pass 3 adds only half a second, so nothing
    // follows. With passes of a full second, as in the second case, the pass after the cancel
    // still reports 0.
    const Case cases[] = {
        {0, 1.0f, {{0, 2}, {1, 1}, {2, 0}, {3, -1}}, true},
        {1, 1.0f, {{0, 2}, {1, 1}, {2, 0}}, false},
        {1, 0.5f, {{0, 2}, {2, 1}}, false},
        {2, 1.0f, {{0, 2}, {1, 1}}, false},
    };
    for (const Case& c : cases) {
        CountDownRun run(2, 0);
        bool terminated = false;
        run.countdown->AddTerminateCallback([&] { terminated = true; });
        run.countdown->AddTimeUpdateCallback([&](int value) {
            if (value == c.cancelAt) {
                run.countdown->Cancel();
            }
        });
        run.Launch();
        // At 0.5 a pass, six passes are 3 seconds, so a countdown from 2 that ignored the cancel
        // would have reported 0 and -1 by then.
        for (int i = 0; i < 6; ++i) {
            run.Pass(c.dt);
        }
        EXPECT_EQ(run.reports, c.expected) << "cancel at " << c.cancelAt << ", dt " << c.dt;
        EXPECT_EQ(terminated, c.terminateCallbackRan) << "cancel at " << c.cancelAt;
        EXPECT_FALSE(run.Listed());
    }
}

TEST(CountDownProcessTest, RemovedCallbackIsNoLongerCalled) {
    CountDownRun run(3, 0);
    int extra = 0;
    const auto handle = run.countdown->AddTimeUpdateCallback([&](int) { ++extra; });
    run.Launch();
    EXPECT_TRUE(run.countdown->RemoveTimeUpdateCallback(handle));
    EXPECT_FALSE(run.countdown->RemoveTimeUpdateCallback(handle));
    run.Pass(1.0f);
    // The one call is the launch's report; the pass after the removal reaches just the recorder,
    // which then holds 3 and 2.
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(run.reports.size(), 2u);
}

} // namespace

namespace {

// Suspension is measured on the wall clock; the simulated one makes it exact.
class CountDownPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock's mode is shared by the process, so the one found here is given back in
        // TearDown.
        wasSimulated = engine::WallClock::IsSimulated();
        engine::WallClock::UseSimulated(true);
        // Starts 1000 seconds after the epoch, so the time since then stays positive even when a
        // test sets the clock back by 60.
        engine::WallClock::SetSimulated(engine::DateTime{Zelmar::Core::UnbiasedClock::EPOCH_2015 + 1000.0});
    }
    void TearDown() override { engine::WallClock::UseSimulated(wasSimulated); }

    bool wasSimulated = false;
};

TEST_F(CountDownPauseTest, ResumeSubtractsTheSuspendedSecondsDownToTheEnd) {
    struct Case {
        int start;
        double suspended;
        int expected;
        ProcessState state;
    };
    // Suspended time stops at the end number: 5 - 10 gives 0, not -5, and ends the countdown, as
    // does an exact 10 - 10. A part of a second is not charged: 2.7 seconds take 2 from 30.
    const Case cases[] = {
        {30, 10.0, 20, ProcessState::STARTED},
        {5, 10.0, 0, ProcessState::TERMINATED},
        {10, 10.0, 0, ProcessState::TERMINATED},
        {30, 2.7, 28, ProcessState::STARTED},
    };
    for (const Case& c : cases) {
        CountDownRun run(c.start, 0);
        run.Launch();
        run.manager.PauseProcesses(true);
        engine::WallClock::AdvanceSimulated(c.suspended);
        run.manager.PauseProcesses(false);
        EXPECT_EQ(run.countdown->Current(), c.expected) << "start " << c.start;
        EXPECT_EQ(run.countdown->State(), c.state) << "start " << c.start;
        // The resume itself reports nothing; the next tick does.
        EXPECT_EQ(run.reports.size(), 1u);
    }
}

// No suspension was begun, so the 50 seconds that went by are not taken off.
TEST_F(CountDownPauseTest, ResumeWithoutSuspensionChangesNothing) {
    CountDownRun run(30, 0);
    run.Launch();
    engine::WallClock::AdvanceSimulated(50.0);
    run.countdown->Pause(false);
    EXPECT_EQ(run.countdown->Current(), 30);
}

TEST_F(CountDownPauseTest, EachSuspensionIsSubtractedOnce) {
    CountDownRun run(30, 0);
    run.Launch();
    run.countdown->Pause(true);
    engine::WallClock::AdvanceSimulated(10.0);
    run.countdown->Pause(false);
    engine::WallClock::AdvanceSimulated(5.0);
    // A second resume without a new suspension: neither the 5 seconds since then nor the first 10
    // again are subtracted, so 30 - 10 = 20 stands.
    run.countdown->Pause(false);
    EXPECT_EQ(run.countdown->Current(), 20);
}

// A suspension measured as -60 seconds counts as none; subtracted as it is, it would raise the
// count to 90.
TEST_F(CountDownPauseTest, ClockSetBackDuringSuspensionGivesNoTimeBack) {
    CountDownRun run(30, 0);
    run.Launch();
    run.countdown->Pause(true);
    engine::WallClock::AdvanceSimulated(-60.0);
    run.countdown->Pause(false);
    EXPECT_EQ(run.countdown->Current(), 30);
}

TEST_F(CountDownPauseTest, FramesKeepCountingAfterResume) {
    CountDownRun run(30, 0);
    run.Launch();
    run.countdown->Pause(true);
    engine::WallClock::AdvanceSimulated(10.0);
    run.countdown->Pause(false);
    run.Pass(1.0f);
    // The resume leaves 20 and the first full second after it reports 19.
    EXPECT_EQ(run.reports.back(), (Report{1, 19}));
}

} // namespace
