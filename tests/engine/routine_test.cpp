/*
 * Checks when routines resume, how they stop, how work from other threads reaches the main thread,
 * and that seeded random numbers repeat. Runner's coroutines write to its steps and frames as they
 * pass each wait, and the tests tick frames and compare those records. A routine runs to its first
 * wait inside StartRoutine, so what it does before that is visible without a frame. The thread
 * tests use plain TEST and drain the queue themselves.
 */
#include "engine_fixture.hpp"

#include "engine/main_thread.hpp"
#include "engine/random.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"

#include <atomic>
#include <chrono>
#include <thread>

using engine::Routine;
using engine::SceneObject;
namespace Wait = engine::Wait;

namespace {

// A behaviour that runs routines handed to it and records steps.
class Runner : public engine::Behaviour {
public:
    std::vector<std::string> steps;
    std::vector<int64_t> frames;

    Routine WaitSeconds(float s) {
        steps.push_back("begin");
        co_await Wait::Seconds(s);
        steps.push_back("end");
        frames.push_back(engine::Time::frameCount);
    }
    Routine WaitReal(float s) {
        co_await Wait::RealSeconds(s);
        frames.push_back(engine::Time::frameCount);
    }
    // Has no end of its own; it runs until it is stopped or its object is deactivated or
    // destroyed.
    Routine Every(float s) {
        while (true) {
            co_await Wait::Seconds(s);
            frames.push_back(engine::Time::frameCount);
        }
    }
    Routine Inner() {
        steps.push_back("inner-begin");
        co_await Wait::NextFrame();
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-begin");
        co_await Inner();
        steps.push_back("outer-end");
    }
    // The routine keeps only the pointer, so the flag must live as long as the wait does.
    Routine UntilFlag(bool* flag) {
        co_await Wait::Until([flag] { return *flag; });
        steps.push_back("flag");
    }
    Routine FixedThenEnd() {
        co_await Wait::FixedStep();
        steps.push_back(engine::Time::inFixedTimeStep ? "fixed" : "not-fixed");
        co_await Wait::EndOfFrame();
        steps.push_back("end-of-frame");
    }
    Routine StopsItself(engine::RoutineHandle* self) {
        co_await Wait::NextFrame(); // the handle is assigned once StartRoutine returns
        steps.push_back("a");
        // Stopping does not cut the body off here: it runs on to the next wait and is not resumed
        // from there, so the last step is not recorded.
        StopRoutine(*self);
        co_await Wait::NextFrame();
        steps.push_back("never");
    }
};

} // namespace

class RoutineTest : public EngineTest {
protected:
    Runner& MakeRunner() { return SceneObject::Create("runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScaleAndRealTimeDoesNot) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.WaitSeconds(1.0f));
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin"})); // runs to its first wait at once
    // One second is 60 frames, so the 59th must leave the routine waiting and the 60th must resume
    // it.
    Frames(59);
    EXPECT_EQ(r.steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.frames.back(), 60);

    engine::Time::timeScale = 0.0f;
    r.frames.clear();
    r.StartRoutine(r.WaitSeconds(0.5f));
    auto real = r.StartRoutine(r.WaitReal(0.5f));
    Frames(120);
    EXPECT_EQ(r.frames.size(), 1u); // only the real-time wait ended
    EXPECT_FALSE(real.Running());
    EXPECT_EQ(r.RunningRoutineCount(), 1);
}

TEST_F(RoutineTest, NestedRoutineResumesTheOuterWhenItEnds) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.Outer());
    // Awaiting a routine starts it at once, so inner-begin is there before a frame has run.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    Frames(1);
    // The outer routine goes on in the same frame in which the inner one ends, with no extra frame
    // between.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
    EXPECT_EQ(r.RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, PredicateFixedStepAndEndOfFrameWaits) {
    Runner& r = MakeRunner();
    bool flag = false;
    r.StartRoutine(r.UntilFlag(&flag));
    r.StartRoutine(r.FixedThenEnd());
    // The exact list also shows that the predicate wait, started first, recorded nothing while the
    // flag was false.
    Frames(3);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"fixed", "end-of-frame"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(r.steps.back(), "flag");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndStopRoutineIsSafeFromInside) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.Every(0.1f));
    // At 0.1 seconds, or 6 frames, a round, 12 frames give two entries. The 30 frames after
    // reactivation would add five more if the loop had survived.
    Frames(12);
    EXPECT_EQ(r.frames.size(), 2u);
    r.gameObject().SetActive(false);
    EXPECT_EQ(r.RunningRoutineCount(), 0);
    r.gameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(r.frames.size(), 2u); // reactivation does not restart them

    engine::RoutineHandle self;
    // The routine gets the address of a handle that is still empty. It waits a frame before
    // reading it, by which time this assignment is done.
    self = r.StartRoutine(r.StopsItself(&self));
    Frames(2);
    EXPECT_EQ(r.steps.back(), "a");
    EXPECT_EQ(r.RunningRoutineCount(), 0);

    // Starting on an inactive object is refused with an error line.
    r.gameObject().SetActive(false);
    EXPECT_FALSE(r.StartRoutine(r.Every(1.0f)).Running());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    Runner& r = MakeRunner();
    auto h = r.StartRoutine(r.Every(0.1f));
    engine::Destroy(&r.gameObject());
    // The handle outlives the owner and can be asked at once, before a frame has run.
    EXPECT_FALSE(h.Running());
    Frames(20); // nothing resumes on freed memory (the sanitizer build would catch it)
}

TEST(MainThreadTest, WorkPostedFromAnotherThreadRunsOnTheNextDrainInOrder) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            engine::MainThread::Post([&seen, i] { seen.push_back(i); });
        }
    });
    // Joining first means that all three posts are queued, while the empty list shows that nothing
    // runs on the posting thread. The work runs inside Drain on this thread, so the vector needs
    // no lock.
    worker.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(engine::MainThread::Drain(), 3);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(MainThreadTest, WaitingForOutsideWorkReturnsOnceItsAnswerIsQueued) {
    engine::MainThread::Clear();
    std::atomic<bool> release{false};
    const engine::MainThread::Ticket ticket = engine::MainThread::BeginOutsideWork(std::chrono::seconds(30));
    int answered = 0;
    std::thread worker([&] {
        while (!release) {
            std::this_thread::yield();
        }
        engine::MainThread::PostAndEnd(ticket, [&answered] { ++answered; });
    });
    EXPECT_EQ(engine::MainThread::OutsideWorkPending(), 1);
    // The worker is held by the release flag, so this short wait has to time out. The checks are
    // EXPECT and not ASSERT, since leaving before the join would destroy a running thread object
    // and end the program.
    EXPECT_FALSE(engine::MainThread::WaitForOutsideWork(std::chrono::milliseconds(1)));
    release = true;
    EXPECT_TRUE(engine::MainThread::WaitForOutsideWork(std::chrono::seconds(30)));
    worker.join();
    // Ended and queued in one step: the answer is there for the next drain.
    EXPECT_EQ(engine::MainThread::OutsideWorkPending(), 0);
    // The answer is queued but not yet run when the wait returns; Drain runs it here, so a plain
    // int will do for the count.
    EXPECT_EQ(engine::MainThread::Drain(), 1);
    EXPECT_EQ(answered, 1);
}

TEST(MainThreadTest, OutsideWorkPastItsBoundHoldsNoWaitUp) {
    // Never answered, as a worker that hangs would.
    engine::MainThread::BeginOutsideWork(std::chrono::milliseconds(20));
    // The wait allows 30 seconds, but the work's own bound of 20 milliseconds expires first. It
    // then no longer counts as pending, and the wait succeeds without an answer.
    EXPECT_TRUE(engine::MainThread::WaitForOutsideWork(std::chrono::seconds(30)));
    EXPECT_EQ(engine::MainThread::OutsideWorkPending(), 0);
}

TEST(RandomTest, SeededSequencesRepeatAndRangesHoldTheirBounds) {
    engine::Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) {
        a.push_back(engine::Random::Range(0, 5));
    }
    // Setting the same seed again restarts the sequence, so the second run must match the first
    // value by value.
    engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        int v = engine::Random::Range(0, 5);
        EXPECT_EQ(v, a[static_cast<size_t>(i)]);
        EXPECT_GE(v, 0);
        // The whole-number range leaves out its upper end: 0 to 5 yields 0 to 4. An empty range
        // such as 3 to 3 gives back its lower bound.
        EXPECT_LT(v, 5);
    }
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
    for (int i = 0; i < 100; ++i) {
        float f = engine::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        // Unlike the whole-number form, the float range may return its upper bound.
        EXPECT_LE(f, 1.0f);
    }
}
