#pragma once
// Archetype files: Assets\Objects\<file>.xml describe a template object that
// a level clones its objects from.
#include <string>

namespace Vyk::Core {
class Level;
}
namespace Vyk::Object {
class GameObject;
}

// Reads the archetype and enters it in the level's archetype map under its
// root element's name; null when the file does not load.
Vyk::Object::GameObject* LoadArchetype(const std::string& file, Vyk::Core::Level* level);
