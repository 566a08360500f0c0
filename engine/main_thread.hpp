#pragma once

#include <functional>

namespace engine {

// Continuations from worker threads. Post() is the one thread-safe call of
// the engine; the posted work runs on the main thread at the start of the
// next frame, in posting order.
class MainThread final {
public:
    static void Post(std::function<void()> work);
    static int Drain(); // main thread only; returns how many ran
    static void Clear();
};

} // namespace engine
