/*
 * Lets a test hand over XML as text and get back the loaded object: the text goes to the scratch
 * folder first and is then read by the real loader.
 */
#pragma once
// A current level with all three managers and a scratch content folder.
#include <gtest/gtest.h>

#include "content/ArchetypeFile.h"
#include "core/GameObject.h"
#include "graphics/GraphicsManager.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { level = &test.CurrentWithManagers(); }

    Vyk::Object::GameObject* Archetype(const std::string& file, const std::string& xml) {
        content.Write("Assets/Objects/" + file + ".xml", xml);
        return LoadArchetype(file, level);
    }

    // The cast is unchecked, so T must be the class that belongs to the component name. A missing
    // component comes back as null.
    template <typename T>
    static T* Get(Vyk::Object::GameObject* o, const char* name) {
        return static_cast<T*>(o->GetComponent(name));
    }

    testing_support::ScratchContent content;
    testing_support::TestEngine test;
    Vyk::Core::Level* level = nullptr;
};
