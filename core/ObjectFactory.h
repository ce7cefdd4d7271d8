#pragma once
// Which class an object of a type code is made as, and which type code an
// archetype file name selects.
#include <string>

#include "core/GameObject.h"

Vyk::Object::GameObject* NewObjectOfType(int type);
int ObjectTypeForArchetypeFile(const std::string& file);
