/*
 * Each draw asks the installed script first and falls back to std::rand(); the function-local
 * static is constructed on first use.
 */
#include "platform/Random.h"

#include <cstdlib>

namespace platform {
namespace {
std::function<int()>& Script() {
    static std::function<int()> script;
    return script;
}
}  // namespace

void SeedRandom(unsigned seed) {
    std::srand(seed);
}

int Random() {
    if (Script()) {
        return Script()();
    }
    return std::rand();
}

void SetRandomScript(std::function<int()> script) {
    Script() = std::move(script);
}

}  // namespace platform
