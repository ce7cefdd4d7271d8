/*
 * Exercises the life of a game object: cloning from an archetype, registration under an id,
 * listing by the level's managers, and destruction. The fixture borrows the level from its test
 * engine, and its helper files a fully equipped archetype under a name, from which the tests make
 * live objects either directly with Clone or by name with CreateObject. Ids, the engine's player,
 * the manager lists and the level's object list are shared state, so the tests check them after
 * creating and again after deleting. Clones are raw pointers that the test deletes itself, except
 * those handed to the level for unloading.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/GameObject.h"
#include "core/ObjectFactory.h"
#include "core/ObjectRegistry.h"
#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Enemy.h"
#include "gameplay/Explosion.h"
#include "gameplay/HealthBar.h"
#include "gameplay/Item.h"
#include "gameplay/Player.h"
#include "graphics/GraphicsManager.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"
#include "ui/Mouse.h"

namespace {

using Vyk::Object::GameObject;

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override { level = &test.CurrentWithManagers(); }

    // An archetype with every kind of component, as the archetype reader makes it.
    GameObject* MakeArchetype(int type, const std::string& name) {
        // The object is built by type first and then given the same type and name by hand, since
        // clones are expected to carry both. Filing under a name already in use would replace the
        // earlier pointer, so the table test below gives each type its own name.
        GameObject* a = NewObjectOfType(type);
        a->type = type;
        a->name = name;
        a->components["transform"] = new Vyk::Object::Transform();
        // The managers create these components, yet the archetype's own must not appear in their
        // lists: later checks expect the clone's components alone.
        auto* g = level->graphicsManager->CreateComponent(a);
        g->textureName = "Enemy.png";
        // Fade, percent, damping and the physics type are set to values a clone must not inherit.
        // The copy test expects false, 100, 1 and 0 instead, so a plain member-by-member copy
        // would be caught.
        g->fade = true;
        g->percent = 50.0f;
        auto* p = level->physicsManager->CreateComponent(a);
        p->xVelocity = 3.0f;
        p->yVelocity = -2.0f;
        p->mass = 4.0f;
        p->type = 3;
        p->damping = 0.5f;
        auto* i = level->inputManager->CreateInputComponent(a);
        i->bindings.push_back({313, "Shoot", "PRIMARY"});
        a->data = new DataSet();
        a->data->ints["health"] = 7;
        level->archetypes[name] = a;
        return a;
    }

    testing_support::TestEngine test;
    Vyk::Core::Level* level = nullptr;
};

TEST_F(ObjectModel, CloneMakesTheClassOfItsType) {
    struct Case {
        int type;
        // A reference, because type_info objects cannot be copied.
        const std::type_info& made;
    };
    // Wall, None and the unlisted number 42 all expect a plain GameObject, so a type without a
    // class of its own still yields an object, and the clone keeps the number it was given.
    const Case cases[] = {
        {ObjectType::Player, typeid(Vyk::Player)}, {ObjectType::Wall, typeid(GameObject)},
        {ObjectType::Bullet, typeid(Vyk::Bullet)}, {ObjectType::Item, typeid(Vyk::Item)},
        {ObjectType::Enemy, typeid(Vyk::Enemy)},   {ObjectType::Explosion, typeid(Vyk::Explosion)},
        {ObjectType::Mouse, typeid(Vyk::Mouse)},   {ObjectType::HealthBar, typeid(Vyk::HealthBar)},
        {ObjectType::None, typeid(GameObject)},    {42, typeid(GameObject)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* clone = MakeArchetype(c.type, "A" + std::to_string(c.type))->Clone();
        // Dereferencing matters here: typeid of the pointer would give only the declared type,
        // while typeid of the object gives the class really made.
        EXPECT_EQ(typeid(*clone), c.made);
        EXPECT_EQ(clone->type, c.type);
        auto* t = clone->GetTransform();
        ASSERT_NE(t, nullptr);
        // An item starts with a scale of 20 on both axes; the other types in the table start at 0.
        float half = c.type == ObjectType::Item ? 20.0f : 0.0f;
        EXPECT_EQ(t->xScale, half);
        EXPECT_EQ(t->yScale, half);
        delete clone;
    }
}

TEST_F(ObjectModel, CloneCopiesOnlyWhatItShould) {
    GameObject* archetype = MakeArchetype(ObjectType::Enemy, "Enemy");
    auto* at = archetype->GetTransform();
    // These values are planted to show they stay behind: position 100 and scale 9 must both read 0
    // in the clone, and damage 5 must read 10.
    at->xPosition = 100;
    at->xScale = 9;
    archetype->damageDealt = 5;
    GameObject* clone = CreateObject("Enemy");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->live, 1);
    EXPECT_EQ(clone->name, "Enemy");
    EXPECT_EQ(clone->damageDealt, 10.0f);  // an enemy's own contact damage, not the archetype's
    EXPECT_EQ(clone->GetTransform()->xPosition, 0.0f);
    EXPECT_EQ(clone->GetTransform()->xScale, 0.0f);
    // Different pointers with equal contents mean the data set is copied, so a change to one
    // clone's numbers cannot reach the archetype or its other clones.
    ASSERT_NE(clone->data, archetype->data);
    EXPECT_EQ(clone->data->ints.at("health"), 7);

    auto* g = static_cast<Vyk::Graphics::GraphicsComponent*>(clone->GetComponent("graphics"));
    EXPECT_EQ(g->textureName, "Enemy.png");
    EXPECT_FALSE(g->fade);
    EXPECT_EQ(g->percent, 100.0f);
    EXPECT_EQ(g->owner, clone);
    EXPECT_EQ(g->animation, nullptr);  // the archetype names no animation set

    auto* p = static_cast<Vyk::Physics::PhysicsComponent*>(clone->GetComponent("physics"));
    EXPECT_EQ(p->xVelocity, 3.0f);
    EXPECT_EQ(p->yVelocity, -2.0f);
    EXPECT_EQ(p->mass, 4.0f);
    EXPECT_EQ(p->damping, 1.0f);
    EXPECT_EQ(p->type, 0);

    auto* i = static_cast<Vyk::Input::InputComponent*>(clone->GetComponent("input"));
    ASSERT_EQ(i->bindings.size(), 1u);
    EXPECT_EQ(i->bindings[0].code, 313);

    // Only the live clone is listed by the managers.
    EXPECT_EQ(level->graphicsManager->components, std::vector{g});
    // Comparing whole vectors checks both that the clone's component is present and that nothing
    // else is.
    EXPECT_EQ(level->physicsManager->components, std::vector{p});
    EXPECT_EQ(level->inputManager->components, std::vector{i});
    delete clone;
}

TEST_F(ObjectModel, CloneOfAnArchetypeWithoutDataHasAnEmptySet) {
    GameObject* archetype = MakeArchetype(ObjectType::Wall, "Wall");
    delete archetype->data;
    // The pointer is cleared after the delete, so that Clone sees an absent data set and not a
    // dangling one.
    archetype->data = nullptr;
    GameObject* clone = archetype->Clone();
    ASSERT_NE(clone->data, nullptr);
    EXPECT_TRUE(clone->data->ints.empty());
    delete clone;
}

// The latest clone wins: the second becomes the engine's player, and deleting it clears the
// pointer without falling back to the first, which is still alive.
TEST_F(ObjectModel, CloningAPlayerReplacesTheEnginePlayer) {
    GameObject* archetype = MakeArchetype(ObjectType::Player, "Player");
    GameObject* first = archetype->Clone();
    GameObject* second = archetype->Clone();
    EXPECT_EQ(test.engine.player, second);
    delete second;
    EXPECT_EQ(test.engine.player, nullptr);  // never left pointing at a deleted player
    delete first;
}

TEST_F(ObjectModel, UnknownArchetypeNameCreatesNothing) {
    EXPECT_EQ(CreateObject("Nothing"), nullptr);
    // A lookup with the map's operator[] would leave a null entry under the unknown name; the
    // count shows that none was added.
    EXPECT_EQ(level->archetypes.count("Nothing"), 0u);
}

TEST_F(ObjectModel, DestructionLeavesEveryListAndTheRegistry) {
    GameObject* archetype = MakeArchetype(ObjectType::Enemy, "Enemy");
    GameObject* a = archetype->Clone();
    GameObject* b = archetype->Clone();
    // The object is listed twice on purpose. Deleting it turns {a, b, a} into {b, a}, so code that
    // adds an object more than once must remove the extra entries itself.
    level->objects = {a, b, a};
    level->cursor = a;
    // Saved first, because the object cannot be read once it is deleted.
    int id = a->id;
    delete a;
    EXPECT_EQ(level->objects, (std::vector<GameObject*>{b, a}));  // first occurrence only
    // Drops the entry that still holds the deleted object's address before anything can follow it.
    level->objects.pop_back();
    EXPECT_EQ(level->cursor, nullptr);
    EXPECT_EQ(level->graphicsManager->components.size(), 1u);
    EXPECT_EQ(level->physicsManager->components.size(), 1u);
    EXPECT_EQ(level->inputManager->components.size(), 1u);
    EXPECT_EQ(test.engine.registry->objects.count(id), 0u);
    level->objects.clear();
    delete b;
    EXPECT_TRUE(level->graphicsManager->components.empty());
}

TEST_F(ObjectModel, CloneAndDestroyWithoutTheLevelsManagers) {
    GameObject* archetype = MakeArchetype(ObjectType::Enemy, "Enemy");
    // The managers go only after the archetype is built, since building it needs them. Each
    // pointer is set to null, which is how Clone and the destructor can tell that a manager is
    // gone.
    delete level->physicsManager;
    level->physicsManager = nullptr;
    delete level->inputManager;
    level->inputManager = nullptr;
    GameObject* clone = archetype->Clone();
    EXPECT_NE(clone->GetComponent("physics"), nullptr);
    EXPECT_NE(clone->GetComponent("input"), nullptr);
    delete clone;  // bare components are freed, never through a missing manager
}

TEST_F(ObjectModel, UnloadEmptiesTheLevelDownToItsCursor) {
    GameObject* archetype = MakeArchetype(ObjectType::Mouse, "Mouse");
    level->objects = {archetype->Clone(), archetype->Clone()};
    GameObject* cursor = archetype->Clone();
    level->cursor = cursor;  // still alive: its maker deletes it
    // Unload forgets the cursor but does not delete it. The delete at the end of the test
    // therefore runs with all three managers already gone.
    level->Unload();
    EXPECT_TRUE(level->objects.empty());
    EXPECT_TRUE(level->archetypes.empty());
    EXPECT_EQ(level->physicsManager, nullptr);
    EXPECT_EQ(level->inputManager, nullptr);
    EXPECT_EQ(level->graphicsManager, nullptr);
    EXPECT_EQ(level->cursor, nullptr);
    delete cursor;
}

// The first clone gets id 0, so the archetype took none. Freeing 1 and then 0 makes the next
// clones take 1, then 0, and only then the new number 3; handing out the smallest or the latest
// freed id first would give 0 before 1.
TEST_F(ObjectModel, RegistryReusesFreedIdsOldestFirst) {
    GameObject* archetype = MakeArchetype(ObjectType::Wall, "Wall");
    GameObject* o0 = archetype->Clone();
    GameObject* o1 = archetype->Clone();
    GameObject* o2 = archetype->Clone();
    EXPECT_EQ(o0->id, 0);
    EXPECT_EQ(o1->id, 1);
    EXPECT_EQ(o2->id, 2);
    delete o1;
    delete o0;
    GameObject* n1 = archetype->Clone();
    GameObject* n0 = archetype->Clone();
    GameObject* n3 = archetype->Clone();
    EXPECT_EQ(n1->id, 1);
    EXPECT_EQ(n0->id, 0);
    EXPECT_EQ(n3->id, 3);
    EXPECT_EQ(test.engine.registry->objects.at(3), n3);
    // Unregistering frees id 3 while the object lives on with id -1. The count of one freed id
    // below is that 3, so removing the unknown 99 added nothing.
    n3->Unregister();
    EXPECT_EQ(n3->id, -1);
    test.engine.registry->Remove(99);  // unknown ids are ignored
    EXPECT_EQ(test.engine.registry->freedIds.size(), 1u);
    // The list includes the object that is already unregistered, so destruction has to cope with
    // an id of -1.
    for (GameObject* o : {o2, n1, n0, n3}) {
        delete o;
    }
}

TEST_F(ObjectModel, MoveToMouseFollowsTheInputManager) {
    GameObject* archetype = MakeArchetype(ObjectType::Mouse, "Mouse");
    GameObject* cursor = archetype->Clone();
    level->inputManager->mouseX = 100;
    level->inputManager->mouseY = 40;
    auto* t = MoveToMouse(cursor);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->xPosition, 100.0f);
    // The mouse counts y downward from the top and the world counts it upward, hence the flip in a
    // height of 768: a mouse y of 40 becomes 728.
    EXPECT_EQ(t->yPosition, 768.0f - 40.0f);
    // An object with no transform has nothing to move, and the null result tells the caller so.
    GameObject bare;
    EXPECT_EQ(MoveToMouse(&bare), nullptr);
    delete cursor;
}

TEST_F(ObjectModel, DisableAndEnableReachEveryComponent) {
    GameObject* clone = MakeArchetype(ObjectType::Enemy, "Enemy")->Clone();
    clone->DisableComponents();
    for (auto& [name, c] : clone->components) {
        EXPECT_TRUE(c->IsDisabled()) << name;
    }
    clone->EnableComponents();
    for (auto& [name, c] : clone->components) {
        EXPECT_FALSE(c->IsDisabled()) << name;
    }
    delete clone;
}

}  // namespace
