#pragma once
#include <cstring>

#include "content/XmlFile.h"

namespace content {

template <typename OnBehaviour>
void ReadBehaviorElement(const tinyxml2::XMLElement& element, InputBinding& binding,
                         OnBehaviour onBehaviour) {
    int pendingKey = -1;
    std::string pendingState;
    for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        const char* attribute = a->Name();
        if (std::strcmp(attribute, "key") == 0) {
            pendingKey = ParseInt(a->Value());
        } else if (std::strcmp(attribute, "state") == 0) {
            pendingState = a->Value();
        } else if (std::strcmp(attribute, "behavior") == 0) {
            binding.behaviour = a->Value();
            onBehaviour(binding.behaviour);
        } else if (std::strcmp(attribute, "data") == 0) {
            binding.data = a->Value();
        }
        if (pendingKey != -1 && !pendingState.empty()) {
            binding.code = BindingCode(pendingKey, pendingState, binding.code);
            pendingKey = -1;
            pendingState.clear();
        }
    }
}

}  // namespace content
