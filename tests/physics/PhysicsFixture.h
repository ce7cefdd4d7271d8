#pragma once
// A test engine whose current level has a physics manager, and live objects
// of any type with a transform and a physics component.
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/ObjectFactory.h"
#include "core/Transform.h"
#include "graphics/dxWindow.h"
#include "physics/PhysicsManager.h"
#include "tests/support/TestEngine.h"

namespace physics_test {

struct Body {
    Vyk::Object::GameObject* object;
    Vyk::Object::Transform* transform;
    Vyk::Physics::PhysicsComponent* physics;
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        level = &test.Current();
        level->physicsManager = new PhysicsManager();
        manager = level->physicsManager;
        SetResolution(1024, 768);
    }

    void SetResolution(int width, int height) {
        test.engine.window->resolutionWidth = width;
        test.engine.window->resolutionHeight = height;
    }

    // A live object of that type (made as its class) at (x, y) with half
    // extents (sx, sy), listed in the level's physics manager.
    Body Make(int type, float x, float y, float sx, float sy) {
        Vyk::Object::GameObject* object = NewObjectOfType(type);
        object->type = type;
        object->live = 1;
        auto* transform = new Vyk::Object::Transform();
        transform->xPosition = x;
        transform->yPosition = y;
        transform->xScale = sx;
        transform->yScale = sy;
        object->components["transform"] = transform;
        auto* physics = manager->CreateComponent(object);
        physics->mass = 1.0f;
        level->objects.push_back(object);
        return {object, transform, physics};
    }

    testing_support::TestEngine test;
    Vyk::Core::Level* level = nullptr;
    PhysicsManager* manager = nullptr;
};

}  // namespace physics_test
