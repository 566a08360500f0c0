/*
 * Queues work from other threads for the main thread and tracks outside work still under way. One
 * mutex guards the queue, the tickets and their deadlines. Post and PostAndEnd fill the queue,
 * Drain runs it, and WaitForOutsideWork sleeps until each announced piece of work has ended or
 * passed its deadline.
 */
#include "engine/main_thread.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct OutsideWork {
    MainThread::Ticket ticket;
    SteadyClock::time_point deadline;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable workEnded;
    std::vector<std::function<void()>> items;
    // The batch Drain is running; swapping it with items lets both vectors reuse their storage.
    std::vector<std::function<void()>> draining;
    std::vector<OutsideWork> outside;
    MainThread::Ticket nextTicket = 1;
};

Queue& Q() {
    static Queue q;
    return q;
}

// Drops the work past its bound; the caller holds the lock.
void ForgetOverdue(Queue& q, SteadyClock::time_point now) {
    std::erase_if(q.outside, [now](const OutsideWork& w) { return w.deadline <= now; });
}

void EndLocked(Queue& q, MainThread::Ticket ticket) {
    std::erase_if(q.outside, [ticket](const OutsideWork& w) { return w.ticket == ticket; });
}

} // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(work));
}

int MainThread::Drain() {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        if (q.items.empty()) {
            return 0;
        }
        // The batch runs with the lock released, so work may call Post itself. What it posts lands
        // in items and waits for the next Drain.
        q.draining.swap(q.items);
    }
    int n = 0;
    for (auto& w : q.draining) {
        w();
        ++n;
    }
    q.draining.clear();
    return n;
}

void MainThread::Clear() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    // Drops queued work only; announced outside work keeps its tickets.
    q.items.clear();
}

MainThread::Ticket MainThread::BeginOutsideWork(std::chrono::milliseconds bound) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    const Ticket ticket = q.nextTicket++;
    q.outside.push_back({ticket, SteadyClock::now() + bound});
    return ticket;
}

void MainThread::PostAndEnd(Ticket ticket, std::function<void()> work) {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        if (work) {
            q.items.push_back(std::move(work));
        }
        // Done under the same lock as the push. An unknown or already overdue ticket matches
        // nothing, yet its answer is still queued.
        EndLocked(q, ticket);
    }
    q.workEnded.notify_all();
}

void MainThread::EndOutsideWork(Ticket ticket) {
    PostAndEnd(ticket, nullptr);
}

int MainThread::OutsideWorkPending() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    ForgetOverdue(q, SteadyClock::now());
    return static_cast<int>(q.outside.size());
}

bool MainThread::WaitForOutsideWork(std::chrono::milliseconds atMost) {
    auto& q = Q();
    std::unique_lock lock(q.mutex);
    const auto giveUp = SteadyClock::now() + atMost;
    for (;;) {
        const auto now = SteadyClock::now();
        ForgetOverdue(q, now);
        if (q.outside.empty()) {
            return true;
        }
        if (now >= giveUp) {
            return false;
        }
        // Sleep until the nearest deadline. With 500 ms left to wait and work expiring in 200 ms,
        // the thread wakes at 200 ms and checks again. The loop also absorbs spurious wakes.
        auto wakeAt = giveUp;
        for (const OutsideWork& w : q.outside) {
            wakeAt = std::min(wakeAt, w.deadline);
        }
        q.workEnded.wait_until(lock, wakeAt);
    }
}

} // namespace engine
