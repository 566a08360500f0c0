#pragma once

#include <cstddef>
#include <vector>

namespace Zelmar::Core {

// Memory for the event bus's handler records: blocks kept in free lists by
// size once given back, and handed out again, so a handler registered
// after as many have been registered before allocates nothing. Blocks go
// back to the heap only when the pool is destroyed. One thread at a time.
class HandlerBlockPool final {
public:
    HandlerBlockPool() = default;
    HandlerBlockPool(const HandlerBlockPool&) = delete;
    HandlerBlockPool& operator=(const HandlerBlockPool&) = delete;
    ~HandlerBlockPool();

    void* Allocate(std::size_t size);
    void Release(void* block, std::size_t size) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeList {
        std::size_t size;
        FreeBlock* head;
    };
    static std::size_t Rounded(std::size_t size);
    SizeList* Find(std::size_t size);

    // A handful of sizes (map nodes, handler records, bucket arrays).
    std::vector<SizeList> lists_;
};

// A standard allocator over a HandlerBlockPool, for the bus's maps and its
// shared handler records.
template <class T>
class HandlerAllocator {
public:
    using value_type = T;
    explicit HandlerAllocator(HandlerBlockPool& pool) noexcept : pool_(&pool) {}
    template <class U>
    HandlerAllocator(const HandlerAllocator<U>& other) noexcept : pool_(other.pool()) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool_->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool_->Release(p, n * sizeof(T)); }
    HandlerBlockPool* pool() const noexcept { return pool_; }
    template <class U>
    bool operator==(const HandlerAllocator<U>& other) const noexcept {
        return pool_ == other.pool();
    }
    template <class U>
    bool operator!=(const HandlerAllocator<U>& other) const noexcept {
        return pool_ != other.pool();
    }

private:
    HandlerBlockPool* pool_;
};

} // namespace Zelmar::Core
