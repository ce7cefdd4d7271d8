// Input-archetype files: ready-made bindings, one per child of the root.
#include <cstring>

#include "content/XmlFile.h"
#include "input/InputComponent.h"

// Appends to the bindings the component already holds. Each child element adds one, even a child
// with none of the three attributes, which keeps InputBinding's defaults.
void Vyk::Input::InputComponent::LoadInputArchetype(InputComponent* component,
                                                    const std::string& path) {
    tinyxml2::XMLDocument document;
    if (!component || !content::LoadXmlFile(path + ".xml", document)) {
        return;
    }
    for (const tinyxml2::XMLElement* e = document.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        InputBinding binding;
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            if (std::strcmp(a->Name(), "keystate") == 0) {
                int code = content::ParseInt(a->Value());
                // The file gives the finished code here, with no state name to combine it with, so
                // the range check covers the whole table. Text without digits parses as 0, not as
                // Unset.
                binding.code = (code >= 0 && code < InputCode::TableSize) ? code : InputCode::Unset;
            } else if (std::strcmp(a->Name(), "behavior") == 0) {
                binding.behaviour = a->Value();
            } else if (std::strcmp(a->Name(), "data") == 0) {
                binding.data = a->Value();
            }
        }
        component->bindings.push_back(binding);
    }
}
