#pragma once
// Memory hooks of the game's audio side. Our sound kit reserves its own
// pools and never calls these; they remain as plain forwarders to the C
// heap, and the virtual-memory pair reserves nothing.
#include <cstddef>
#include <cstdint>

void* AudioMalloc(std::size_t size);
void AudioFree(void* pointer);
void* AudioVirtualAlloc(void* address, std::size_t size, std::uint32_t allocationType,
                        std::uint32_t protection);
bool AudioVirtualFree(void* address, std::size_t size, std::uint32_t freeType);
