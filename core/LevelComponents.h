#pragma once
// Making an object's graphics, input and physics components through a
// level's managers. A level without the matching manager gets a bare
// component that no manager lists.
namespace Vyk::Core {
class Level;
}
namespace Vyk::Object {
class GameObject;
}
namespace Vyk::Graphics {
class GraphicsComponent;
}
namespace Vyk::Input {
class InputComponent;
}
namespace Vyk::Physics {
class PhysicsComponent;
}

Vyk::Graphics::GraphicsComponent* MakeGraphicsComponent(Vyk::Core::Level* level,
                                                        Vyk::Object::GameObject* owner);
Vyk::Input::InputComponent* MakeInputComponent(Vyk::Core::Level* level,
                                               Vyk::Object::GameObject* owner);
Vyk::Physics::PhysicsComponent* MakePhysicsComponent(Vyk::Core::Level* level,
                                                     Vyk::Object::GameObject* owner);
