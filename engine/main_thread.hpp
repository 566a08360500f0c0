#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// Continuations from worker threads. Post() is the one thread-safe call of
// the engine; the posted work runs on the main thread at the start of the
// next frame, in posting order.
//
// Work a worker does for the game (a fetch) is also announced here while it
// runs, so a headless frame loop can wait for its answer in real time instead
// of spinning frames: the answer then lands on the same frame in every run.
class MainThread final {
public:
    using Ticket = uint64_t;

    static void Post(std::function<void()> work);
    static int Drain(); // main thread only; returns how many ran
    static void Clear();

    // Announces outside work that will answer through PostAndEnd (or End)
    // within `bound`; after that the work no longer holds any wait up. Any
    // thread.
    static Ticket BeginOutsideWork(std::chrono::milliseconds bound);
    // Posts the work's answer and ends the work in one step, so a waiter
    // never sees the work ended before its answer is queued. Any thread.
    static void PostAndEnd(Ticket ticket, std::function<void()> work);
    static void EndOutsideWork(Ticket ticket);
    // Outside work announced and neither ended nor past its bound.
    static int OutsideWorkPending();
    // Blocks until no outside work is pending or `atMost` has passed; true
    // when nothing is pending any more.
    static bool WaitForOutsideWork(std::chrono::milliseconds atMost);
};

} // namespace engine
