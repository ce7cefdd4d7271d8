/*
 * Passes the first pair straight to malloc and free; the virtual pair always reports failure.
 */
#include "audio/AudioMemoryHooks.h"

#include <cstdlib>

void* AudioMalloc(std::size_t size) {
    return std::malloc(size);
}

void AudioFree(void* pointer) {
    std::free(pointer);
}

void* AudioVirtualAlloc(void*, std::size_t, std::uint32_t, std::uint32_t) {
    return nullptr;
}

bool AudioVirtualFree(void*, std::size_t, std::uint32_t) {
    return false;
}
