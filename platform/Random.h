#pragma once
// The game's random numbers: the C library generator, seeded once at
// start-up. Tests may script the draws.
#include <functional>

namespace platform {

void SeedRandom(unsigned seed);
int Random();  // 0 .. RAND_MAX

// While set, Random() returns what the script returns; an empty function
// restores the C library generator.
void SetRandomScript(std::function<int()> script);

}  // namespace platform
