#pragma once
// The behaviours that input bindings call, entered into the engine's registry.
#include <string>

class Engine;

namespace Vyk::Object {
class GameObject;
}

// Enters "MovePlayer", "Shoot", "TogglePause", "Bypass" and "LockItems".
void RegisterBehaviours(Engine& engine);

namespace behaviours {
// Moves the player while the game runs; data "UP", "DOWN", "LEFT" or "RIGHT".
void MovePlayer(Vyk::Object::GameObject* owner, std::string& data);
// Fires the player's shot pattern once per music beat; data "PRIMARY".
void Shoot(Vyk::Object::GameObject* owner, std::string& data);
// Pauses or resumes the Playing level, at most once per cooldown.
void TogglePause(Vyk::Object::GameObject* owner, std::string& data);
// Asks the Intro level to skip its splash screens.
void Bypass(Vyk::Object::GameObject* owner, std::string& data);
// Bound to the pad's A button; does nothing.
void LockItems(Vyk::Object::GameObject* owner, std::string& data);
}  // namespace behaviours
