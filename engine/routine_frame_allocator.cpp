#include "engine/routine_frame_allocator.hpp"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define STARHOP_FRAME_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STARHOP_FRAME_POOL 0
#endif
#endif
#ifndef STARHOP_FRAME_POOL
#define STARHOP_FRAME_POOL 1
#endif

namespace engine {

namespace {

// Frames are rounded up to 64 bytes; bigger ones than the last class go to
// the heap each time (no routine of the game comes close).
constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 64;
// The lists start with this many frames of each size up to WARM_CLASSES
// granules, enough for every routine a busy level runs at once.
constexpr std::size_t WARM_CLASSES = 16;
constexpr std::size_t WARM_FRAMES = 32;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::array<FreeBlock*, CLASSES> heads{};
    std::size_t count = 0;
    FreeLists() {
        if (STARHOP_FRAME_POOL == 0) {
            return;
        }
        for (std::size_t c = 0; c < WARM_CLASSES; ++c) {
            for (std::size_t i = 0; i < WARM_FRAMES; ++i) {
                auto* block = static_cast<FreeBlock*>(::operator new((c + 1) * GRANULE));
                block->next = heads[c];
                heads[c] = block;
                ++count;
            }
        }
    }
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + GRANULE - 1) / GRANULE - 1; }

} // namespace

void* RoutineFrameAllocator::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (STARHOP_FRAME_POOL == 0 || c >= CLASSES) {
        return ::operator new(size);
    }
    FreeLists& lists = Lists();
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        --lists.count;
        return block;
    }
    return ::operator new((c + 1) * GRANULE);
}

void RoutineFrameAllocator::Release(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    const std::size_t c = ClassOf(size);
    if (STARHOP_FRAME_POOL == 0 || c >= CLASSES) {
        ::operator delete(frame);
        return;
    }
    FreeLists& lists = Lists();
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = lists.heads[c];
    lists.heads[c] = block;
    ++lists.count;
}

std::size_t RoutineFrameAllocator::CachedFrames() { return Lists().count; }

} // namespace engine
