/*
 * Loads whole levels from a pair of files: the load file names the managers and archetypes, and
 * the init file lists the instances to make from them. The tests write both, run Load and then
 * LoadInstances, and inspect the level. They fix which instance settings override the archetype,
 * which are ignored, and how some objects are placed at the window's centre.
 */
#include "core/Transform.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/dxWindow.h"
#include "input/InputComponent.h"
#include "physics/PhysicsComponent.h"
#include "tests/content/ContentFixture.h"

namespace {

using Vyk::Object::GameObject;

class LevelFiles : public ContentTest {
protected:
    void SetUp() override {
        // The level reads its own managers from its load file.
        level = &test.Current();
    }
    // The file names are built from level->name, so both must be written under that name. Load has
    // to run first, because LoadInstances makes its objects from the archetypes that Load put in
    // the level.
    void LoadLevel(const std::string& load, const std::string& init) {
        content.Write("Assets/Levels/load" + level->name + ".xml", load);
        content.Write("Assets/Levels/init" + level->name + ".xml", init);
        level->Load();
        level->LoadInstances();
    }
};

// The <object> block stands before the systems in the text, yet the enemy still gets its physics
// component, so the order in the file does not matter. An archetype that fails to parse is skipped
// without stopping the next one, and the unknown <other> element is ignored, which leaves one
// archetype.
TEST_F(LevelFiles, SystemsExistBeforeAnyArchetypeIsRead) {
    content.Write("Assets/Objects/enemy.xml", "<Enemy><physics/><graphics/></Enemy>");
    content.Write("Assets/Objects/broken.xml", "<Broken>");
    LoadLevel(R"(<level>
        <object><archetype file="broken"/><archetype file="enemy"/><other file="x"/></object>
        <physics/><graphics/><input sensitivity="0.5"/>
    </level>)",
              "<level/>");
    ASSERT_NE(level->physicsManager, nullptr);
    ASSERT_NE(level->graphicsManager, nullptr);
    ASSERT_NE(level->inputManager, nullptr);
    EXPECT_EQ(level->inputManager->sensitivity, 0.5f);
    ASSERT_EQ(level->archetypes.size(), 1u);
    EXPECT_NE(level->archetypes.at("Enemy")->GetComponent("physics"), nullptr);
}

// First neither file exists, then both exist without a root element; either way no manager and no
// object is made.
TEST_F(LevelFiles, MissingOrEmptyFilesLeaveTheLevelEmpty) {
    level->Load();
    level->LoadInstances();
    EXPECT_EQ(level->physicsManager, nullptr);
    EXPECT_TRUE(level->objects.empty());
    LoadLevel("", "<?xml version=\"1.0\"?>");
    EXPECT_EQ(level->graphicsManager, nullptr);
    EXPECT_TRUE(level->objects.empty());
}

// An instance starts as a copy of its archetype, and its own elements then change that copy. The
// second, bare <Enemy/> shows that the changes made to the first reach neither the archetype nor
// later instances.
TEST_F(LevelFiles, InstanceSettingsApplyInDocumentOrder) {
    content.Write("Assets/Objects/enemy.xml", R"(<Enemy><transform/><physics mass="1"/>
        <graphics texture="Enemy.png"/>
        <input><behavior key="57" state="pressed" behavior="Shoot"/></input>
        <data><int name="hp" value="3"/></data></Enemy>)");
    content.Write("data/boss.xml", R"(<d><int name="hp" value="50"/></d>)");
    LoadLevel(R"(<level><physics/><input/><graphics/>
        <object><archetype file="enemy"/></object></level>)",
              R"(<level><object>
        <Enemy>
          <transform xPosition="100" yPosition="200" rotation="45" xScale="10" yScale="12"/>
          <physics mass="3" xVelocity="1" type="2"/>
          <graphics texture="Boss.png" animation="Boss"/>
          <input><behavior key="57" state="released" behavior="Bypass"/><archetype file="x"/></input>
          <data><archetype file="data/boss"/><object file="data/boss"/><float name="s" value="2"/></data>
        </Enemy>
        <Nobody/>
        <Enemy/>
      </object></level>)");
    // <Nobody/> has no archetype and is skipped, so the two enemies are neighbours in the list.
    ASSERT_EQ(level->objects.size(), 2u);
    GameObject* e = level->objects[0];
    auto* t = e->GetTransform();
    EXPECT_EQ(t->xPosition, 100.0f);
    EXPECT_EQ(t->yPosition, 200.0f);
    EXPECT_EQ(t->rotation, 45.0f);
    EXPECT_EQ(t->yScale, 12.0f);
    auto* p = Get<Vyk::Physics::PhysicsComponent>(e, "physics");
    EXPECT_EQ(p->mass, 3.0f);
    EXPECT_EQ(p->xVelocity, 1.0f);
    // The instance asked for type 2, but type is not among the physics attributes an instance can
    // set; mass and velocity are.
    EXPECT_EQ(p->type, 0);
    EXPECT_EQ(Get<Vyk::Graphics::GraphicsComponent>(e, "graphics")->textureName, "Boss.png");
    EXPECT_EQ(Get<Vyk::Graphics::GraphicsComponent>(e, "graphics")->animationName, "");
    auto& bindings = Get<Vyk::Input::InputComponent>(e, "input")->bindings;
    ASSERT_EQ(bindings.size(), 2u);  // the archetype's, then the first input child only
    // Key 57 released: 57 + 512.
    EXPECT_EQ(bindings[1].code, 569);
    // A binding added by an instance does not copy its behaviour into the manager, unlike one read
    // from a <behavior> in an archetype.
    EXPECT_EQ(level->inputManager->behaviours.count("Bypass"), 0u);
    // The data file changes the copied set in place: hp goes from 3 to 50.
    EXPECT_EQ(e->data->ints.at("hp"), 50);
    EXPECT_EQ(e->data->floats.at("s"), 2.0f);
    EXPECT_EQ(level->objects[1]->data->ints.at("hp"), 3);
    EXPECT_EQ(level->objects[1]->GetTransform()->xPosition, 0.0f);
    EXPECT_NE(level->objects[0]->id, level->objects[1]->id);
    // One component for each instance; the archetype's own is not registered.
    EXPECT_EQ(level->physicsManager->components.size(), 2u);
}

// Centred objects get half the resolution less the window's offset: 1920 / 2 - 448 = 512 and 1080
// / 2 - 156 = 384. For the player this replaces the position in the file, 100, while a wall keeps
// it. The splash has only a rotation, which is enough to have it centred and is itself kept.
TEST_F(LevelFiles, CentringRuleAtTwoResolutions) {
    struct Case {
        int width, height;
        float offsetX, offsetY;
        float x, y;
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 512, 384},
        {1920, 1080, 448, 156, 512, 384},
        {1024, 768, 100, 20, 412, 364},  // offsets the window holds, whatever they are
    };
    content.Write("Assets/Objects/splash.xml", "<OstraSplash><transform/></OstraSplash>");
    content.Write("Assets/Objects/team.xml", "<TeamSplash><transform/></TeamSplash>");
    content.Write("Assets/Objects/player.xml", "<Player><transform/></Player>");
    content.Write("Assets/Objects/wall.xml", "<Wall><transform/></Wall>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The same level serves all cases, so it is emptied first; the count of four objects below
        // depends on that.
        level->Unload();
        dxWindow& w = *test.engine.window;
        // The window must be set before LoadLevel, since positions are worked out while the
        // instances load.
        w.resolutionWidth = c.width;
        w.resolutionHeight = c.height;
        w.offsetX = c.offsetX;
        w.offsetY = c.offsetY;
        LoadLevel(R"(<level><object><archetype file="splash"/><archetype file="team"/>
                       <archetype file="player"/><archetype file="wall"/></object></level>)",
                  R"(<level><object>
            <Player><transform xPosition="100" yPosition="100"/></Player>
            <OstraSplash><transform rotation="30"/></OstraSplash>
            <TeamSplash><transform/></TeamSplash>
            <Wall><transform xPosition="100" yPosition="100"/></Wall>
          </object></level>)");
        ASSERT_EQ(level->objects.size(), 4u);
        auto* player = level->objects[0]->GetTransform();
        EXPECT_EQ(player->xPosition, c.x);
        EXPECT_EQ(player->yPosition, c.y);
        auto* splash = level->objects[1]->GetTransform();
        EXPECT_EQ(splash->xPosition, c.x);
        EXPECT_EQ(splash->rotation, 30.0f);
        EXPECT_EQ(level->objects[2]->GetTransform()->xPosition, 0.0f);  // no attribute, no centring
        EXPECT_EQ(level->objects[3]->GetTransform()->xPosition, 100.0f);
    }
}

}  // namespace
