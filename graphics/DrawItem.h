#pragma once
// A screen-space textured quad queued for this frame. Corners are in screen
// units: 0..1 across and down the screen-quad viewport. The item owns its
// optional animation player, so it can be moved but not copied.
#include <cstdint>

#include "graphics/QuadVertex.h"

class AnimationInstance;

class DrawItem {
public:
    DrawItem(AnimationInstance* animation, float left, float top, float right, float bottom,
             int32_t textureHandle);
    ~DrawItem();
    DrawItem(DrawItem&& other) noexcept;
    DrawItem& operator=(DrawItem&& other) noexcept;
    DrawItem(const DrawItem&) = delete;
    DrawItem& operator=(const DrawItem&) = delete;

    // [0] top left, [1] top right, [2] bottom left, [3] bottom right.
    QuadVertex vertices[4];
    int32_t textureHandle = -1;
    AnimationInstance* animation = nullptr;  // owned; only chooses the texture
};
