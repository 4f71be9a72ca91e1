#pragma once
// The pattern sizes as benchmark arguments: BENCHMARK(f)->Apply(hw::bench::patternSizes).

#include <benchmark/benchmark.h>

#include "bench/support/pattern_generator.h"

namespace hw::bench {

inline void patternSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(kSmallPattern)->Arg(kMediumPattern)->Arg(kLargePattern)->Unit(benchmark::kMillisecond);
}

}  // namespace hw::bench
