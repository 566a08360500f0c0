#include "engine/main_thread.hpp"

#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    std::vector<std::function<void()>> draining;
};
Queue& Q() {
    static Queue q;
    return q;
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
    q.items.clear();
}

} // namespace engine
