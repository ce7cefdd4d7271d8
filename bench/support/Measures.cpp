/*
 * Reads the process's memory use from Linux's proc files and reduces lists of samples to three
 * figures for benchmark counters.
 */
#include "bench/support/Measures.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace bench_support {

// The second field of statm counts resident pages, hence the multiplication by the page size.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

Spread Percentiles(std::vector<double>& values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    // With 200 values these are indexes 100 and 198; the index stays below the size for any
    // non-empty list.
    return {values[values.size() / 2], values[values.size() * 99 / 100], values.back()};
}

void Report(benchmark::State& state, const std::string& name, std::vector<double>& values) {
    const Spread s = Percentiles(values);
    state.counters[name + "_median"] = s.median;
    state.counters[name + "_p99"] = s.p99;
    state.counters[name + "_worst"] = s.worst;
}

}  // namespace bench_support
