// The level files: load<level>.xml names the level's systems and archetype
// files, init<level>.xml its starting instances.
#include <cstring>
#include <string>
#include <vector>

#include "content/ArchetypeFile.h"
#include "content/BindingReader.h"
#include "content/DataObjectFile.h"
#include "content/NamedDataEntry.h"
#include "content/XmlFile.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "core/Transform.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsManager.h"

namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;
using Vyk::Object::GameObject;

bool Is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// The cast is unchecked, so T must be the class stored under componentName. A null from
// GetComponent stays null, and the callers test for it.
template <typename T>
T* Component(GameObject& object, const char* componentName) {
    return static_cast<T*>(object.GetComponent(componentName));
}

// Overwrites just the values the element names; the rest stay as the clone brought them. Without a
// physics component the element has no effect.
void ApplyPhysics(const XMLElement& setting, GameObject& clone) {
    for (const XMLAttribute* a = setting.FirstAttribute(); a; a = a->Next()) {
        auto* physics = Component<Vyk::Physics::PhysicsComponent>(clone, "physics");
        if (!physics) {
            continue;
        }
        if (Is(a->Name(), "mass")) {
            physics->mass = content::ParseReal(a->Value());
        } else if (Is(a->Name(), "xVelocity")) {
            physics->xVelocity = content::ParseReal(a->Value());
        } else if (Is(a->Name(), "yVelocity")) {
            physics->yVelocity = content::ParseReal(a->Value());
        }
    }
}

// The first child alone decides what happens: an "archetype" adds the bindings of the files it
// names, a "behavior" adds one binding. Later children are not looked at.
void ApplyInput(const XMLElement& setting, GameObject& clone) {
    const XMLElement* first = setting.FirstChildElement();
    if (!first) {
        return;
    }
    if (Is(first->Name(), "archetype")) {
        for (const XMLAttribute* a = first->FirstAttribute(); a; a = a->Next()) {
            auto* input = Component<Vyk::Input::InputComponent>(clone, "input");
            if (input && Is(a->Name(), "file")) {
                Vyk::Input::InputComponent::LoadInputArchetype(input, a->Value());
            }
        }
    } else if (Is(first->Name(), "behavior")) {
        auto* input = Component<Vyk::Input::InputComponent>(clone, "input");
        if (!input) {
            return;
        }
        // The binding is appended first and then filled in place, so it stays in the list even
        // when the element sets none of its fields.
        input->bindings.emplace_back();
        // Instance bindings fire only behaviours the level already holds.
        content::ReadBehaviorElement(*first, input->bindings.back(), [](const std::string&) {});
    }
}

// Gives the clone a set when it has none, even for an empty element. Entries are applied in
// document order, so a value from an archetype file replaces one of the same kind and name read
// before it.
void ApplyData(const XMLElement& setting, GameObject& clone) {
    if (!clone.data) {
        clone.data = new DataSet();
    }
    for (const XMLElement* entry = setting.FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        // A true result means the entry was an int, float or string and is already stored; other
        // elements go on to the archetype test.
        if (content::ReadNamedDataEntry(*entry, *clone.data)) {
            continue;
        }
        if (Is(entry->Name(), "archetype")) {
            for (const XMLAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
                if (Is(a->Name(), "file")) {
                    LoadDataFile(clone.data, a->Value());
                }
            }
        }
    }
}

// The splash screens and the player start at the centre of the screen
// whatever their file says.
bool IsCentred(const char* instanceName) {
    return Is(instanceName, "OstraSplash") || Is(instanceName, "TeamSplash") ||
           Is(instanceName, "Player");
}

// Sets the named fields one attribute at a time; attributes with other names change no field. Text
// that is not a number sets its field to 0.
void ApplyTransform(const XMLElement& setting, GameObject& clone, const char* instanceName) {
    for (const XMLAttribute* a = setting.FirstAttribute(); a; a = a->Next()) {
        auto* t = Component<Vyk::Object::Transform>(clone, "transform");
        if (!t) {
            continue;
        }
        float value = content::ParseReal(a->Value());
        if (Is(a->Name(), "xPosition")) {
            t->xPosition = value;
        } else if (Is(a->Name(), "yPosition")) {
            t->yPosition = value;
        } else if (Is(a->Name(), "xScale")) {
            t->xScale = value;
        } else if (Is(a->Name(), "yScale")) {
            t->yScale = value;
        } else if (Is(a->Name(), "rotation")) {
            t->rotation = value;
        }
        // Done after each attribute is stored, so the centre replaces a position just read, in
        // whichever order xPosition and yPosition come. Scale and rotation from the file are kept.
        if (IsCentred(instanceName)) {
            const dxWindow* window = gEngine ? gEngine->window : nullptr;
            int width = window ? window->resolutionWidth : 1024;
            int height = window ? window->resolutionHeight : 768;
            float offsetX = window ? window->offsetX : 0.0f;
            float offsetY = window ? window->offsetY : 0.0f;
            // Half the resolution less the window's offset: with no window the fallback of 1024 by
            // 768 gives 512 and 384.
            t->xPosition = static_cast<float>(width) * 0.5f - offsetX;
            t->yPosition = static_cast<float>(height) * 0.5f - offsetY;
        }
    }
}

// Changes just the texture name on the component; no texture is looked up here.
void ApplyGraphics(const XMLElement& setting, GameObject& clone) {
    for (const XMLAttribute* a = setting.FirstAttribute(); a; a = a->Next()) {
        auto* graphics = Component<Vyk::Graphics::GraphicsComponent>(clone, "graphics");
        if (graphics && Is(a->Name(), "texture")) {
            graphics->textureName = a->Value();
        }
    }
}

}  // namespace

namespace Vyk::Core {

// Builds the managers the file asks for and then reads the archetypes into this level. It must run
// before LoadInstances, which clones from the archetype map. For a level named "menu" the file is
// Assets\Levels\loadmenu.xml.
void Level::Load() {
    tinyxml2::XMLDocument document;
    if (!content::LoadXmlFile("Assets\\Levels\\load" + name + ".xml", document)) {
        return;
    }
    std::vector<std::string> archetypeFiles;
    for (const XMLElement* e = document.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        if (Is(e->Name(), "physics")) {
            // Deleting null does nothing, so the same lines serve a first load and a later one,
            // where the old manager is freed before its replacement is made. The input and
            // graphics branches follow the same pattern.
            delete physicsManager;
            physicsManager = new PhysicsManager();
        } else if (Is(e->Name(), "input")) {
            delete inputManager;
            inputManager = new InputManager(gEngine ? gEngine->inputDevices : nullptr);
            // Without the attribute, Attribute returns null and ParseReal turns that into a
            // sensitivity of 0.
            inputManager->sensitivity = content::ParseReal(e->Attribute("sensitivity"));
        } else if (Is(e->Name(), "graphics")) {
            delete graphicsManager;
            graphicsManager = new GraphicsManager();
        } else if (Is(e->Name(), "object")) {
            for (const XMLElement* archetype = e->FirstChildElement("archetype"); archetype;
                 archetype = archetype->NextSiblingElement("archetype")) {
                for (const XMLAttribute* a = archetype->FirstAttribute(); a; a = a->Next()) {
                    if (Is(a->Name(), "file")) {
                        // File names are only collected here, because an "object" element may
                        // stand before the "physics", "input" or "graphics" elements.
                        archetypeFiles.push_back(a->Value());
                    }
                }
            }
        }
    }
    // Every system exists before the first archetype is read.
    for (const std::string& file : archetypeFiles) {
        // The result is not needed, since LoadArchetype enters the object in the level's map
        // itself. A file that does not load is passed over, and the others are still read.
        LoadArchetype(file, this);
    }
}

// Makes one clone for each instance element, whose name is the key of its archetype, so two
// elements of the same name give two separate clones. Settings are applied in file order, and a
// later one overrides an earlier one for the same field.
void Level::LoadInstances() {
    tinyxml2::XMLDocument document;
    if (!content::LoadXmlFile("Assets\\Levels\\init" + name + ".xml", document)) {
        return;
    }
    for (const XMLElement* group = document.RootElement()->FirstChildElement("object"); group;
         group = group->NextSiblingElement("object")) {
        for (const XMLElement* instance = group->FirstChildElement(); instance;
             instance = instance->NextSiblingElement()) {
            auto archetype = archetypes.find(instance->Name());
            // Also covers instances whose archetype file did not load: they are skipped and the
            // rest of the group goes on.
            if (archetype == archetypes.end() || !archetype->second) {
                continue;  // nothing to clone it from
            }
            GameObject* clone = archetype->second->Clone();
            for (const XMLElement* s = instance->FirstChildElement(); s;
                 s = s->NextSiblingElement()) {
                if (Is(s->Name(), "physics")) {
                    ApplyPhysics(*s, *clone);
                } else if (Is(s->Name(), "input")) {
                    ApplyInput(*s, *clone);
                } else if (Is(s->Name(), "data")) {
                    ApplyData(*s, *clone);
                } else if (Is(s->Name(), "transform")) {
                    // The instance's name goes along because some names are centred on the screen
                    // instead of placed by the file.
                    ApplyTransform(*s, *clone, instance->Name());
                } else if (Is(s->Name(), "graphics")) {
                    ApplyGraphics(*s, *clone);
                }
            }
            // The clone joins the level's list after its settings are applied, and also when it
            // has none.
            objects.push_back(clone);
        }
    }
}

}  // namespace Vyk::Core
