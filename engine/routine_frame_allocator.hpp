#pragma once

#include <cstddef>

namespace engine {

// Where routine (coroutine) frames live. A frame is made every time a
// behaviour starts a routine, and levels start them all the time (a timed
// effect, a spawn cycle); this keeps the freed frames in free lists by size
// class and hands them out again, so starting a routine allocates nothing
// once the game has run each kind of routine before.
//
// Free lists belong to the thread that freed the frame (routines run on the
// main thread). Builds with AddressSanitizer pass every frame straight to
// the heap, so a use after free of a frame is still caught there.
class RoutineFrameAllocator final {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* frame, std::size_t size) noexcept;

    // Frames waiting in this thread's free lists (tests).
    static std::size_t CachedFrames();

    RoutineFrameAllocator() = delete;
};

} // namespace engine
