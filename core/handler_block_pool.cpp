/*
 * Recycles memory blocks through free lists threaded through the idle blocks, one list per rounded
 * size. Allocation pops from the matching list or falls back to the heap; release pushes the block
 * back, so both calls must pass the same size. Destruction frees only listed blocks, so
 * outstanding ones must be returned first.
 */
#include "core/handler_block_pool.hpp"

#include <new>

namespace Zelmar::Core {

namespace {
constexpr std::size_t GRANULE = alignof(std::max_align_t);
} // namespace

HandlerBlockPool::~HandlerBlockPool() {
    for (SizeList& list : lists_) {
        while (list.head != nullptr) {
            FreeBlock* next = list.head->next;
            ::operator delete(static_cast<void*>(list.head));
            list.head = next;
        }
    }
}

std::size_t HandlerBlockPool::Rounded(std::size_t size) {
    const std::size_t atLeast = size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size;
    // Rounds up to a whole granule: with a granule of 16, 40 becomes 48.
    return (atLeast + GRANULE - 1) / GRANULE * GRANULE;
}

HandlerBlockPool::SizeList* HandlerBlockPool::Find(std::size_t size) {
    for (SizeList& list : lists_) {
        if (list.size == size) {
            return &list;
        }
    }
    return nullptr;
}

void* HandlerBlockPool::Allocate(std::size_t size) {
    const std::size_t rounded = Rounded(size);
    if (SizeList* list = Find(rounded); list != nullptr && list->head != nullptr) {
        FreeBlock* block = list->head;
        list->head = block->next;
        return block;
    }
    return ::operator new(rounded);
}

void HandlerBlockPool::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t rounded = Rounded(size);
    SizeList* list = Find(rounded);
    if (list == nullptr) {
        // Growing the vector can throw, which noexcept forbids letting out, so the block goes to
        // the heap instead.
        try {
            lists_.push_back({rounded, nullptr});
        } catch (...) {
            ::operator delete(block);
            return;
        }
        list = &lists_.back();
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = list->head;
    list->head = free;
}

} // namespace Zelmar::Core
