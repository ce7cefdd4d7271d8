// Runs a fuzz target without libFuzzer: a fixed number of pseudo-random
// inputs from a fixed seed, so every run checks the same inputs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    std::mt19937 rng(12345);
    std::vector<uint8_t> buffer;
    for (long i = 0; i < runs; ++i) {
        // Mostly short inputs, now and then a long one.
        size_t size = (i % 100 == 0) ? rng() % 70000 : rng() % 256;
        buffer.resize(size);
        for (auto& b : buffer) {
            b = static_cast<uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(buffer.data(), buffer.size());
    }
    std::printf("ran %ld inputs\n", runs);
    return 0;
}
