#include "input/Behaviours.h"

#include "core/Engine.h"

void RegisterBehaviours(Engine&) {}
