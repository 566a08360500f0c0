#pragma once

#include "alloc_counter.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace benchutil {

// Counts the heap allocations from its construction, just before the timed
// loop, to Report, just after it: what one iteration allocates, set-up and
// warm-up left out.
class AllocationWindow final {
public:
    AllocationWindow() : start_(AllocCount()) {}
    // Sets counter `name` to the allocations per iteration.
    void Report(benchmark::State& state, const std::string& name = "allocs_per_op") const {
        const auto made = static_cast<double>(AllocCount() - start_);
        state.counters[name] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }

private:
    size_t start_;
};

} // namespace benchutil
