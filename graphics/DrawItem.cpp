/*
 * Builds a quad that shows its whole texture in white, and manages the animation player it owns. A
 * move hands the player over and nulls the source's pointer, so just one item deletes it.
 */
#include "graphics/DrawItem.h"

#include <utility>

#include "graphics/AnimationInstance.h"

DrawItem::DrawItem(AnimationInstance* animation, float left, float top, float right, float bottom,
                   int32_t textureHandle)
    : textureHandle(textureHandle), animation(animation) {
    vertices[0] = {left, top, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f};
    vertices[1] = {right, top, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f};
    vertices[2] = {left, bottom, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f};
    vertices[3] = {right, bottom, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f};
}

DrawItem::~DrawItem() {
    delete animation;
}

DrawItem::DrawItem(DrawItem&& other) noexcept
    : textureHandle(other.textureHandle), animation(std::exchange(other.animation, nullptr)) {
    for (int i = 0; i < 4; ++i) {
        vertices[i] = other.vertices[i];
    }
}

DrawItem& DrawItem::operator=(DrawItem&& other) noexcept {
    // Without this test, assigning an item to itself would delete its player and then null the
    // pointer, losing the animation.
    if (this != &other) {
        delete animation;
        animation = std::exchange(other.animation, nullptr);
        textureHandle = other.textureHandle;
        for (int i = 0; i < 4; ++i) {
            vertices[i] = other.vertices[i];
        }
    }
    return *this;
}
