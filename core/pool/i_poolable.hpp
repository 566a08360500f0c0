#pragma once

namespace Zelmar::Core::Runtime::Pool {

// A plain object that a MemoryPool can hand out again.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Back to the state of a fresh object; called as the object is freed.
    virtual void Reset() = 0;
};

} // namespace Zelmar::Core::Runtime::Pool
