#pragma once
// A fuzz target's property checks: a broken one names itself (its condition,
// file and line) on standard error and aborts, so libFuzzer keeps the input
// and the driver's run fails.
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool ok, const char* condition, const char* file, int line) {
    if (!ok) {
        std::fprintf(stderr, "%s:%d: fuzz target property broken: %s\n", file, line, condition);
        std::abort();
    }
}

}  // namespace fuzz

#define FUZZ_REQUIRE(condition) ::fuzz::Require((condition), #condition, __FILE__, __LINE__)
