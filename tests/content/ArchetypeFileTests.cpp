/*
 * Checks how an object's XML file becomes an archetype, the template held in level->archetypes. A
 * test passes a file name and XML text to the fixture's Archetype, which writes and loads the
 * file, and then looks at the returned object and its components. Most of the rules concern which
 * attribute or element wins, what a bad value turns into, and what loading changes in the level's
 * managers.
 */
#include <typeinfo>

#include "core/Transform.h"
#include "gameplay/Player.h"
#include "graphics/GraphicsComponent.h"
#include "input/InputComponent.h"
#include "physics/PhysicsComponent.h"
#include "tests/content/ContentFixture.h"
#include "ui/Mouse.h"

namespace {

using Vyk::Object::GameObject;

// The two names do separate jobs: wall.xml with the root <Player> gives a Wall whose name, and key
// in level->archetypes, is "Player". The file name is matched with its case, so "Player" is not
// "player" and gives a plain GameObject of type None.
TEST_F(ContentTest, FileNameChoosesClassAndTypeRootChoosesName) {
    struct Case {
        const char* file;
        const char* root;
        int type;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& made;
    };
    const Case cases[] = {
        {"wall", "Player", ObjectType::Wall, typeid(GameObject)},
        {"player", "Hero", ObjectType::Player, typeid(Vyk::Player)},
        {"Player", "Player", ObjectType::None, typeid(GameObject)},
        {"mouse", "Mouse", ObjectType::Mouse, typeid(Vyk::Mouse)},
        {"splash", "OstraSplash", ObjectType::None, typeid(GameObject)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameObject* a = Archetype(c.file, std::string("<") + c.root + "/>");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->type, c.type);
        // Applied to the dereferenced pointer, typeid gives the class really built, not the
        // declared GameObject.
        EXPECT_EQ(typeid(*a), c.made);
        EXPECT_EQ(a->name, c.root);
        // An archetype is only a template: it is not live, has no id of its own, and gets a data
        // set only when the file has a <data> element.
        EXPECT_EQ(a->live, 0);
        EXPECT_EQ(a->id, -1);
        EXPECT_EQ(a->data, nullptr);
        EXPECT_EQ(level->archetypes.at(c.root), a);
    }
}

TEST_F(ContentTest, BehaviorElementCodes) {
    struct Case {
        const char* attributes;
        int code;
    };
    // Keyboard codes are the key plus 0 for pressed, 256 for triggered and 512 for released: 57 +
    // 256 = 313. Mouse codes start at 768 and step by 4: button 1 released is 768 + 8 + 1 = 777.
    // Keys must fit their block, 0 to 255 or 0 to 3, since key 256 pressed would otherwise equal
    // key 0 triggered.
    const Case cases[] = {
        {R"(key="57" state="triggered")", 313},
        {R"(state="triggered" key="57")", 313},
        {R"(key="1" state="mreleased")", 777},
        {R"(key="30" state="pressed")", 30},
        {R"(key="200" state="released")", 712},
        {R"(key="3" state="mtriggered")", 775},
        {R"(key="0" state="mpressed")", 768},
        {R"(key="57" state="held")", -1},
        {R"(key="57")", -1},
        {R"(state="pressed")", -1},
        {R"(key="256" state="pressed")", -1},
        {R"(key="4" state="mpressed")", -1},
        {R"(key="-3" state="released")", -1},
        {R"(key="99999999999" state="pressed")", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        GameObject* a =
            Archetype("thing", std::string("<Thing><input><behavior ") + c.attributes +
                                   " behavior=\"Shoot\" data=\"PRIMARY\"/></input></Thing>");
        auto* input = Get<Vyk::Input::InputComponent>(a, "input");
        // A binding with a bad key or state is still added, with its behaviour and data intact;
        // only its code is -1.
        ASSERT_EQ(input->bindings.size(), 1u);
        EXPECT_EQ(input->bindings[0].code, c.code);
        EXPECT_EQ(input->bindings[0].behaviour, "Shoot");
        EXPECT_EQ(input->bindings[0].data, "PRIMARY");
    }
}

// The level keeps its own table of behaviours by name, filled from the engine's as <behavior>
// elements are read. A name the engine does not know gets a null entry in the level's table, so a
// caller must test the pointer as well as the key. The lookup must not add that name to the
// engine's registry, as operator[] would.
TEST_F(ContentTest, BehavioursAreCopiedFromTheRegistryByFind) {
    test.engine.behaviours["Shoot"] = [](GameObject*, std::string&) {};
    Archetype("thing", R"(<Thing><input>
        <behavior key="57" state="pressed" behavior="Shoot"/>
        <behavior key="58" state="pressed" behavior="NoSuchThing"/>
    </input></Thing>)");
    auto& copied = level->inputManager->behaviours;
    EXPECT_EQ(copied.at("Shoot"), test.engine.behaviours.at("Shoot"));
    ASSERT_EQ(copied.count("NoSuchThing"), 1u);
    EXPECT_EQ(copied.at("NoSuchThing"), nullptr);
    EXPECT_EQ(test.engine.behaviours.count("NoSuchThing"), 0u);
}

// Bindings from the included file land where its <archetype> element stands, between the two
// <behavior> elements, and not at the end. There keystate holds the finished code, 17 or 769,
// while <behavior> works it out: 25 + 256 = 281. The included path starts at the content root and
// has no extension.
TEST_F(ContentTest, InputKeepsDocumentOrderAcrossArchetypeFilesAndBehaviors) {
    content.Write("Assets/Objects/keys.xml",
                  R"(<keys><a keystate="17" behavior="MovePlayer" data="UP"/>
                     <b keystate="769" behavior="Shoot"/></keys>)");
    GameObject* a = Archetype("player", R"(<Player><input>
        <behavior key="0" state="mpressed" behavior="Shoot" data="PRIMARY"/>
        <archetype file="Assets/Objects/keys"/>
        <behavior key="25" state="triggered" behavior="TogglePause"/>
    </input></Player>)");
    auto& b = Get<Vyk::Input::InputComponent>(a, "input")->bindings;
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].code, 768);
    EXPECT_EQ(b[1].code, 17);
    EXPECT_EQ(b[1].data, "UP");
    EXPECT_EQ(b[2].code, 769);
    EXPECT_EQ(b[3].code, 281);
    // Bindings read from the archetype file copy no behaviour.
    EXPECT_EQ(level->inputManager->behaviours.count("MovePlayer"), 0u);
}

// The type is read as a whole number, so "2.9" gives 2, and 7 is not accepted and falls back to 0.
TEST_F(ContentTest, PhysicsAttributes) {
    GameObject* a = Archetype(
        "enemy",
        R"(<Enemy><physics mass="2.5" xVelocity="-1" yVelocity="4e1" type="2.9"/></Enemy>)");
    auto* p = Get<Vyk::Physics::PhysicsComponent>(a, "physics");
    EXPECT_EQ(p->mass, 2.5f);
    EXPECT_EQ(p->xVelocity, -1.0f);
    EXPECT_EQ(p->yVelocity, 40.0f);
    EXPECT_EQ(p->type, 2);
    GameObject* b = Archetype("wall", R"(<Wall><physics type="7"/></Wall>)");
    EXPECT_EQ(Get<Vyk::Physics::PhysicsComponent>(b, "physics")->type, 0);
    // The archetype's components are in no manager list.
    EXPECT_TRUE(level->physicsManager->components.empty());
}

// A repeated element starts again from defaults instead of merging: the second <physics> has no
// mass, so the 5 from the first is lost. The same goes for <graphics> and <data>. A <transform> in
// an archetype keeps none of its attributes; position and scale stay 0.
TEST_F(ContentTest, LaterElementsReplaceEarlierOnes) {
    GameObject* a = Archetype("enemy", R"(<Enemy>
        <physics mass="5"/><physics xVelocity="2"/>
        <graphics texture="A.png" animation="Set"/><graphics texture="B.png"/>
        <data><int name="hp" value="3"/></data><data><float name="speed" value="1.5"/></data>
        <transform xPosition="50" xScale="9"/>
    </Enemy>)");
    auto* p = Get<Vyk::Physics::PhysicsComponent>(a, "physics");
    EXPECT_EQ(p->mass, 0.0f);
    EXPECT_EQ(p->xVelocity, 2.0f);
    auto* g = Get<Vyk::Graphics::GraphicsComponent>(a, "graphics");
    EXPECT_EQ(g->textureName, "B.png");
    EXPECT_EQ(g->animationName, "");
    EXPECT_EQ(a->data->ints.count("hp"), 0u);
    EXPECT_EQ(a->data->floats.at("speed"), 1.5f);
    auto* t = a->GetTransform();
    EXPECT_EQ(t->xPosition, 0.0f);
    EXPECT_EQ(t->xScale, 0.0f);
}

// Attributes are found by name here, and a missing value reads as 0. Each kind of entry has its
// own map, so the int "f" and the float "f" live side by side. An <object> pulls in another data
// file from the content root; one that is missing adds nothing, and the entries after it are still
// read.
TEST_F(ContentTest, DataEntriesByNameAndValue) {
    content.Write("shared/stats.xml", R"(<stats><int name="lives" value="3"/></stats>)");
    GameObject* a = Archetype("player", R"(<Player><data>
        <int value="4"/><int name="noValue"/><float name="f" value="0.25"/>
        <string name="s" value="12"/><object file="shared/stats"/><object file="shared/missing"/>
        <int name="f" value="9"/>
    </data></Player>)");
    const DataSet& d = *a->data;
    EXPECT_EQ(d.ints.at(""), 4);
    EXPECT_EQ(d.ints.at("noValue"), 0);
    EXPECT_EQ(d.floats.at("f"), 0.25f);
    EXPECT_EQ(d.strings.at("s"), "12");
    EXPECT_EQ(d.ints.at("lives"), 3);
    EXPECT_EQ(d.ints.at("f"), 9);
}

// The map is keyed by root name, so the second <Block> takes over the entry although it comes from
// another file. Its type follows the new file name, enemy.
TEST_F(ContentTest, SameRootNameLaterArchetypeWins) {
    GameObject* first = Archetype("wall", "<Block><physics/></Block>");
    ASSERT_NE(first, nullptr);
    GameObject* second = Archetype("enemy", "<Block/>");
    EXPECT_EQ(level->archetypes.size(), 1u);
    EXPECT_EQ(level->archetypes.at("Block"), second);
    EXPECT_EQ(second->type, ObjectType::Enemy);
}

TEST_F(ContentTest, FilesThatDoNotLoadGiveNothing) {
    const char* bad[] = {"", "   ", "<?xml version=\"1.0\"?>", "<Open>", "<A></B>", "not xml"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Archetype("wall", text), nullptr);
    }
    // Called directly, because the Archetype helper would first create the file.
    EXPECT_EQ(LoadArchetype("missing", level), nullptr);
    EXPECT_TRUE(level->archetypes.empty());
}

}  // namespace
