#pragma once
// What a drawable object shows: a texture name, optionally an animation
// player, and the fade values the object effect reads.
#include <string>

#include "core/Component.h"

class AnimationInstance;

namespace Vyk::Object {
class GameObject;
}

namespace Vyk::Graphics {

class GraphicsComponent : public Vyk::Component {
public:
    GraphicsComponent() { name = "graphics"; }
    ~GraphicsComponent() override;

    std::string textureName;
    std::string animationName;
    AnimationInstance* animation = nullptr;  // owned
    Vyk::Object::GameObject* owner = nullptr;
    bool fade = false;
    float percent = 100.0f;
};

}  // namespace Vyk::Graphics
