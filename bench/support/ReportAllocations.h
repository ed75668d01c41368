#pragma once
// Heap allocations per iteration as benchmark counters ("allocs/iter", "bytes/iter"), counted
// by AllocCounter while `scope` was alive. Include in the one .cpp of a benchmark program (it
// brings AllocCounter's replacement operators with it).
#include <benchmark/benchmark.h>

#include "support/AllocCounter.h"

inline void ReportAllocations(benchmark::State& state, const AllocCounter::Scope& scope) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs/iter"] = static_cast<double>(scope.Allocations()) / iterations;
    state.counters["bytes/iter"] = static_cast<double>(scope.AllocatedBytes()) / iterations;
}
