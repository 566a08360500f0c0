#pragma once

#include "core/pool/i_poolable.hpp"

#include <concepts>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Zelmar::Core::Runtime::Pool {

// A pool of plain (non-scene) objects that may be shared between threads:
// Get and Free hold the pool's lock for their whole body. The pool has no
// upper bound; every freed object is kept. Once warm, Get and Free allocate
// nothing.
template <class T>
    requires std::derived_from<T, IPoolable> && std::default_initializable<T>
class MemoryPool final {
public:
    explicit MemoryPool(int maxCount);
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A pooled object, or a new one when the pool is empty.
    std::unique_ptr<T> Get();
    // Resets the object and keeps it; an empty pointer is ignored.
    void Free(std::unique_ptr<T> item);

    std::size_t Count() const;

private:
    mutable std::mutex lock;
    std::vector<std::unique_ptr<T>> stack;
};

template <class T>
    requires std::derived_from<T, IPoolable> && std::default_initializable<T>
MemoryPool<T>::MemoryPool(int maxCount) {
    const std::size_t count = maxCount > 0 ? static_cast<std::size_t>(maxCount) : 0;
    stack.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        stack.push_back(std::make_unique<T>());
    }
}

template <class T>
    requires std::derived_from<T, IPoolable> && std::default_initializable<T>
std::unique_ptr<T> MemoryPool<T>::Get() {
    std::lock_guard<std::mutex> guard(lock);
    if (stack.empty()) {
        return std::make_unique<T>();
    }
    std::unique_ptr<T> item = std::move(stack.back());
    stack.pop_back();
    return item;
}

template <class T>
    requires std::derived_from<T, IPoolable> && std::default_initializable<T>
void MemoryPool<T>::Free(std::unique_ptr<T> item) {
    if (!item) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    item->Reset();
    stack.push_back(std::move(item));
}

template <class T>
    requires std::derived_from<T, IPoolable> && std::default_initializable<T>
std::size_t MemoryPool<T>::Count() const {
    std::lock_guard<std::mutex> guard(lock);
    return stack.size();
}

} // namespace Zelmar::Core::Runtime::Pool
