#pragma once
// Reads a "behavior" element's "key", "state", "behavior" and "data"
// attributes into a binding. Key and state pair up in either order.
#include <tinyxml2.h>

#include <string>

#include "input/InputBinding.h"

namespace content {

// The code for a key or mouse button in a named state. A known state with a
// key out of its range gives Unset; an unknown state leaves `current`.
int BindingCode(int key, const std::string& state, int current);

// Fills `binding` from the element. Each "behavior" attribute's name is
// passed to onBehaviour (archetype files copy the behaviour into the level).
template <typename OnBehaviour>
void ReadBehaviorElement(const tinyxml2::XMLElement& element, InputBinding& binding,
                         OnBehaviour onBehaviour);

}  // namespace content

#include "content/BindingReader.inl"
