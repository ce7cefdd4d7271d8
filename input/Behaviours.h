#pragma once
// The behaviours that input bindings call, entered into the engine's registry.
class Engine;

void RegisterBehaviours(Engine& engine);
