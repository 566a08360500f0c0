#pragma once

// Shared fixture pieces for the service suites: a clean engine and log per
// test, frame stepping, and bus listeners that are removed again.

#include "core/event_manager.hpp"
#include "engine/application.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/wall_clock.hpp"
#include "support/engine_reset.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace servicetest {

constexpr float FRAME = 1.0f / 60.0f;

inline void TickFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Instance().Tick(FRAME);
    }
}

// Ticks until `done` holds, also letting real time pass for worker threads;
// false when a generous bound is reached first.
inline bool TickUntil(const std::function<bool()>& done,
                      std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        engine::Engine::Instance().Tick(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Records every raise of T on the process bus while it lives.
template <class T> class EventRecorder final {
public:
    explicit EventRecorder(std::function<void(const T&)> onRaise = {}) : onRaise_(std::move(onRaise)) {
        Zelmar::Core::EventManager::Instance().AddListener(
            Zelmar::Core::EventDelegate<T>(this, [this](const T& e) {
                records.push_back(e);
                if (onRaise_) {
                    onRaise_(e);
                }
            }));
    }
    ~EventRecorder() {
        Zelmar::Core::EventManager::Instance().RemoveListener(Zelmar::Core::EventDelegate<T>(this, {}));
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<T> records;

private:
    std::function<void(const T&)> onRaise_;
};

// A reset engine, the log captured from information level, a simulated wall
// clock; everything put back afterwards.
class ServiceTest {
public:
    ServiceTest() {
        testsupport::ResetEngine(
            {.simulatedClock = true, .clockAt = START, .logLevel = engine::LogLevel::Info, .logSink = log});
    }
    ~ServiceTest() {
        engine::Engine::Instance().Reset();
        engine::Log::RemoveSink(log);
        engine::WallClock::UseSimulated(false);
    }
    ServiceTest(const ServiceTest&) = delete;
    ServiceTest& operator=(const ServiceTest&) = delete;

    // 2025-01-01 12:00:00 local.
    static constexpr engine::DateTime START{1735732800.0};

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

} // namespace servicetest
