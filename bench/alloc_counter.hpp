#pragma once

#include <cstddef>

namespace benchutil {

// Heap allocations made through the global operator new (every form) since
// the program started. Benchmarks read it before and after their loop.
size_t AllocCount();

// Prints the call stack of each of the next `count` allocations to standard
// error (0 stops), to find what allocates in a stretch that should not.
// Names show when the program is linked with its symbols exported
// (ENABLE_EXPORTS); pipe the output through c++filt.
void TraceNextAllocations(int count);

} // namespace benchutil
