#pragma once
// Counts every C++ heap allocation of the benchmark program (global operator new is replaced).
#include <benchmark/benchmark.h>

#include <cstdint>

namespace vorlix::bench {

/// Allocations made through any form of operator new since the program started.
std::uint64_t AllocCount();

/// Sets the counter "allocs" of `state` to the allocations made since `before` (taken with
/// AllocCount() just before the timed loop), averaged per iteration. Call after the loop.
void ReportAllocs(benchmark::State& state, std::uint64_t before);

}  // namespace vorlix::bench
