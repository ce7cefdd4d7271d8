#pragma once
// The vertex of every object quad, trail point and screen quad.
#include <cstdint>

struct QuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0xFFFFFFFF;  // ARGB
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(QuadVertex) == 24, "QuadVertex is the 24-byte vertex layout of the device");
