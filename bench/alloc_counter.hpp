#pragma once

#include <cstddef>

namespace benchutil {

// Heap allocations made through the global operator new (every form) since
// the program started. Benchmarks read it before and after their loop.
size_t AllocCount();

} // namespace benchutil
