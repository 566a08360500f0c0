/*
 * Replaces the global operator new and operator delete for the whole program, so that each request
 * made through them adds one to a shared atomic counter before it goes on to malloc or
 * aligned_alloc. AllocCount reads that counter, and callers subtract two readings.
 * TraceNextAllocations sets a second atomic, a budget of stacks that allocations on any thread use
 * up. Direct malloc calls bypass both.
 */
#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {

std::atomic<size_t> allocations{0};
// Stacks still to print (see benchutil::TraceNextAllocations).
std::atomic<int> tracesLeft{0};
// Kept per thread, so one thread printing a stack does not silence the others. An allocation made
// inside backtrace is still counted, just not traced.
thread_local bool tracing = false;

// backtrace_symbols_fd writes straight to the descriptor without
// allocating; the guard keeps backtrace's own first-use set-up (it loads
// the unwinder) from tracing itself.
void Trace() {
    // With no stacks wanted this costs one read, and it keeps later allocations from driving the
    // budget ever further below zero.
    if (tracing || tracesLeft.load(std::memory_order_relaxed) <= 0) {
        return;
    }
    // Two threads can both read 1 above. fetch_sub returns the value before the subtraction, so
    // one gets 1 and prints while the other gets 0 and leaves.
    if (tracesLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        return;
    }
    tracing = true;
    void* frames[48];
    const int depth = ::backtrace(frames, 48);
    static const char rule[] = "---- allocation\n";
    (void)!::write(2, rule, sizeof rule - 1);
    ::backtrace_symbols_fd(frames, depth, 2);
    tracing = false;
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which would be taken for a failure below, while operator new owes
    // its caller a non-null pointer.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    // At alignment 32, a size of 40 becomes 71 / 32 * 32 = 64, and a size of 0 becomes 32.
    void* p = std::aligned_alloc(align, rounded);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

namespace benchutil {

size_t AllocCount() {
    return allocations.load(std::memory_order_relaxed);
}

// The new budget replaces whatever was left of an earlier one.
void TraceNextAllocations(int count) {
    if (count > 0) {
        // Loads the unwinder now, outside the traced stretch.
        void* warm[1];
        ::backtrace(warm, 1);
    }
    tracesLeft.store(count, std::memory_order_relaxed);
}

} // namespace benchutil

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate reports failure by throwing. The exception has to be caught here, since leaving a
// noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Memory from malloc and from aligned_alloc both goes back through free, so these forms ignore
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
