/*
 * Deletes the animation player together with its component; the owner is not deleted.
 */
#include "graphics/GraphicsComponent.h"

#include "graphics/AnimationInstance.h"

namespace Vyk::Graphics {

GraphicsComponent::~GraphicsComponent() {
    delete animation;
    owner = nullptr;
}

}  // namespace Vyk::Graphics
