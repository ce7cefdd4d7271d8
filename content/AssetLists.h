#pragma once
// The asset lists' loading screen (the loaders are members of dxWindow).
#include <cstdint>

// The progress image shown after elapsedMs of loading a list: it changes
// every two-thirds of a second, counted in whole seconds, through the four
// images and round again.
const char* LoadingProgressImage(uint32_t elapsedMs);
