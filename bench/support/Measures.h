#pragma once
// What the benchmarks of whole play measure and how they report it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace bench_support {

// The process's resident memory in bytes.
std::size_t ResidentBytes();

struct Spread {
    double median = 0;
    double p99 = 0;  // 99 in 100 are at most this
    double worst = 0;
};
// The median, 99th percentile and largest of a set of values (sorted in place).
Spread Percentiles(std::vector<double>& values);
// Counters <name>_median, <name>_p99 and <name>_worst.
void Report(benchmark::State& state, const std::string& name, std::vector<double>& values);

}  // namespace bench_support
