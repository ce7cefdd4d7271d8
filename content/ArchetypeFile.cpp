/*
 * Builds an archetype object from an XML file and registers it with a level. The file name decides
 * the object's type, while the root element's name becomes the key in the level's archetype map.
 * Each child of the root is then handled in document order: physics, input and graphics components
 * are made through the level, and the transform and data set are created directly. Input bindings
 * also pull the behaviours they name from the global engine into the level's input manager.
 * Unknown elements and attributes are skipped without an error.
 */
#include "content/ArchetypeFile.h"

#include <cstring>

#include "content/BindingReader.h"
#include "content/DataObjectFile.h"
#include "content/NamedDataEntry.h"
#include "content/XmlFile.h"
#include "core/Engine.h"
#include "core/Level.h"
#include "core/LevelComponents.h"
#include "core/ObjectFactory.h"
#include "core/Transform.h"
#include "graphics/GraphicsComponent.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "physics/PhysicsComponent.h"

namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

bool Is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// Attributes that are absent leave the component's own values in place, and so does a type outside
// 0 to 3.
void ReadPhysics(const XMLElement& e, Vyk::Physics::PhysicsComponent& physics) {
    for (const XMLAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
        if (Is(a->Name(), "mass")) {
            physics.mass = content::ParseReal(a->Value());
        } else if (Is(a->Name(), "xVelocity")) {
            physics.xVelocity = content::ParseReal(a->Value());
        } else if (Is(a->Name(), "yVelocity")) {
            physics.yVelocity = content::ParseReal(a->Value());
        } else if (Is(a->Name(), "type")) {
            int type = content::ParseInt(a->Value());
            if (type >= 0 && type <= 3) {
                physics.type = type;
            }
        }
    }
}

// Copies a named behaviour from the engine's registry into the level's map.
// A name the registry lacks gets an entry without a function; the registry
// itself is never added to.
void CopyBehaviour(Vyk::Core::Level& level, const std::string& behaviour) {
    if (!level.inputManager) {
        return;
    }
    Behaviour function = nullptr;
    if (gEngine) {
        auto it = gEngine->behaviours.find(behaviour);
        if (it != gEngine->behaviours.end()) {
            function = it->second;
        }
    }
    // An entry already in the level's map is overwritten, even by an empty function when the
    // engine has no such name or there is no engine.
    level.inputManager->behaviours[behaviour] = function;
}

// Both kinds of child act on the same component in document order, so an archetype file can be
// mixed with bindings written in place.
void ReadInput(const XMLElement& e, Vyk::Input::InputComponent& input, Vyk::Core::Level& level) {
    for (const XMLElement* child = e.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (Is(child->Name(), "archetype")) {
            for (const XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (Is(a->Name(), "file")) {
                    Vyk::Input::InputComponent::LoadInputArchetype(&input, a->Value());
                }
            }
        } else if (Is(child->Name(), "behavior")) {
            input.bindings.emplace_back();
            // Read into the stored binding; no later append happens until this returns.
            content::ReadBehaviorElement(*child, input.bindings.back(),
                                         [&](const std::string& b) { CopyBehaviour(level, b); });
        }
    }
}

// The result points into the XML document or at the fallback, so it must be copied if it is to
// outlive them.
const char* AttributeOr(const XMLElement& e, const char* name, const char* fallback) {
    const char* value = e.Attribute(name);
    return value ? value : fallback;
}

}  // namespace

namespace content {

// Shared with the level init reader: "int", "float" and "string" children
// by their "name" and "value" attributes.
bool ReadNamedDataEntry(const XMLElement& entry, DataSet& data) {
    // A missing name is stored under the empty key, and a repeated name within one kind replaces
    // the earlier value. The three kinds have separate maps, so an int and a float may share a
    // name.
    const std::string entryName = AttributeOr(entry, "name", "");
    if (Is(entry.Name(), "int")) {
        data.ints[entryName] = ParseInt(AttributeOr(entry, "value", "0"));
    } else if (Is(entry.Name(), "float")) {
        data.floats[entryName] = ParseReal(AttributeOr(entry, "value", "0"));
    } else if (Is(entry.Name(), "string")) {
        data.strings[entryName] = AttributeOr(entry, "value", "");
    } else {
        // False tells the caller the element is of another kind; LoadArchetype then checks whether
        // it is an "object" reference.
        return false;
    }
    return true;
}

}  // namespace content

// Returns null when there is no level or the file does not load, before anything is created.
// Otherwise the level's map holds the returned pointer, which the caller must not delete.
Vyk::Object::GameObject* LoadArchetype(const std::string& file, Vyk::Core::Level* level) {
    tinyxml2::XMLDocument document;
    if (!level || !content::LoadXmlFile("Assets\\Objects\\" + file + ".xml", document)) {
        return nullptr;
    }
    const XMLElement* root = document.RootElement();
    int type = ObjectTypeForArchetypeFile(file);
    Vyk::Object::GameObject* archetype = NewObjectOfType(type);
    archetype->type = type;
    archetype->name = root->Name();
    archetype->live = 0;
    archetype->id = -1;

    for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (Is(e->Name(), "physics")) {
            ReadPhysics(*e, *MakePhysicsComponent(level, archetype));
        } else if (Is(e->Name(), "input")) {
            ReadInput(*e, *MakeInputComponent(level, archetype), *level);
        } else if (Is(e->Name(), "data")) {
            delete archetype->data;  // a later "data" element starts afresh
            archetype->data = new DataSet();
            for (const XMLElement* entry = e->FirstChildElement(); entry;
                 entry = entry->NextSiblingElement()) {
                if (content::ReadNamedDataEntry(*entry, *archetype->data)) {
                    continue;
                }
                if (Is(entry->Name(), "object")) {
                    for (const XMLAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
                        if (Is(a->Name(), "file")) {
                            // The referenced file is read into the same data set at this point,
                            // among the entries written in place.
                            LoadDataFile(archetype->data, a->Value());
                        }
                    }
                }
            }
        } else if (Is(e->Name(), "transform")) {
            // The old transform is deleted before its slot is overwritten, so a second "transform"
            // element leaks nothing.
            delete archetype->GetComponent("transform");
            archetype->components["transform"] = new Vyk::Object::Transform();
        } else if (Is(e->Name(), "graphics")) {
            auto* graphics = MakeGraphicsComponent(level, archetype);
            for (const XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
                if (Is(a->Name(), "texture")) {
                    graphics->textureName = a->Value();
                } else if (Is(a->Name(), "animation")) {
                    graphics->animationName = a->Value();
                }
            }
        }
    }

    // A later archetype of the same name takes the place of the earlier one.
    auto [slot, inserted] = level->archetypes.try_emplace(archetype->name, archetype);
    if (!inserted) {
        // try_emplace left the existing entry untouched, so the slot still holds the old
        // archetype. Deleting it makes any pointer an earlier call returned for this name invalid.
        // Two files collide here when their root elements share a name, whatever the files are
        // called.
        delete slot->second;
        slot->second = archetype;
    }
    return archetype;
}
