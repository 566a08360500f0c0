#pragma once

#include "engine/coroutine_compat.hpp"
#include "engine/routine_frame_allocator.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;

// A timed routine: a C++20 coroutine that waits between frames.
//
//   Routine Cycle() {
//       while (true) {
//           Fire();
//           co_await Wait::Seconds(2); // game time
//       }
//   }
//   StartRoutine(Cycle());
//
// A routine runs synchronously from StartRoutine up to its first wait. It
// belongs to the behaviour that started it and stops when that behaviour's
// object becomes inactive or is destroyed. `co_await Other()` runs another
// routine inside this one and resumes when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until };

    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from free lists, so starting a routine does not
        // allocate once one of its size has run before.
        static void* operator new(std::size_t size) { return RoutineFrameAllocator::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrameAllocator::Release(frame, size);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// What a routine is waiting for; lives in the routine's shared state.
struct RoutineWait {
    Routine::WaitKind kind = Routine::WaitKind::None;
    double until = 0.0;   // game or real time at which a timed wait ends
    int64_t frame = 0;    // frame in which the wait began
    int64_t fixedStep = 0; // fixed-step count when a fixed-step wait began
    std::function<bool()> predicate;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

// The waits a routine can make.
namespace Wait {
detail::WaitAwaiter Seconds(float gameSeconds);     // scaled game time
detail::WaitAwaiter RealSeconds(float realSeconds); // unaffected by the time scale
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();                   // after rendering, this frame
detail::WaitAwaiter FixedStep();                    // after the next fixed physics step
detail::WaitAwaiter Until(std::function<bool()> predicate); // checked once per frame
} // namespace Wait

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    RoutineState* state = nullptr;
    uint64_t serial = 0;
    bool Running() const;
    explicit operator bool() const { return Running(); }
};

} // namespace engine
