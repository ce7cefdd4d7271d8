// The game's own level and archetype files load into the levels they are for.
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "platform/Files.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"

namespace {

// What one visit to a level must leave behind after loading: whether it has physics, how many
// archetypes, which instances in which order, and which behaviours its input manager must know.
struct Expected {
    int index;
    bool physics;
    size_t archetypes;
    std::vector<std::string> instances;
    std::vector<std::string> behaviours;
};

// Runs the shipped files through the same levels a player passes, in one engine. The menu comes
// twice to show that a second visit loads the same content as the first, with nothing left over
// from Playing.
TEST(GameContent, WalkIntroMenuPlayingMenu) {
    platform::SetContentRoot(testing_support::RepositoryRoot());
    testing_support::TestEngine test;
    const Expected walk[] = {
        {LevelIndex::Intro, false, 2, {"OstraSplash", "TeamSplash"}, {"Bypass"}},
        {LevelIndex::Menu, false, 1, {}, {}},
        {LevelIndex::Playing,
         true,
         8,
         {"Player", "Wall", "Wall", "Wall", "Wall"},
         {"MovePlayer", "Shoot", "TogglePause"}},
        {LevelIndex::Menu, false, 1, {}, {}},
    };
    for (const Expected& e : walk) {
        SCOPED_TRACE(e.index);
        Vyk::Core::Level& level = test.Enter(e.index);
        EXPECT_EQ(level.physicsManager != nullptr, e.physics);
        ASSERT_NE(level.inputManager, nullptr);
        EXPECT_NE(level.graphicsManager, nullptr);
        EXPECT_EQ(level.archetypes.size(), e.archetypes);
        std::vector<std::string> names;
        for (auto* o : level.objects) {
            names.push_back(o->name);
        }
        EXPECT_EQ(names, e.instances);
        // This checks just that the name was registered, since a name unknown to the engine would
        // have an entry too, with a null pointer.
        for (const std::string& b : e.behaviours) {
            EXPECT_EQ(level.inputManager->behaviours.count(b), 1u) << b;
        }
        if (e.index == LevelIndex::Playing) {
            ASSERT_NE(test.engine.player, nullptr);
            auto* input =
                static_cast<Vyk::Input::InputComponent*>(test.engine.player->GetComponent("input"));
            ASSERT_NE(input, nullptr);
            // Every binding must have a usable code: a misspelt state or a key out of range in the
            // files would show up here as a negative code.
            for (const InputBinding& b : input->bindings) {
                EXPECT_GE(b.code, 0);
                EXPECT_LT(b.code, InputCode::TableSize);
            }
            EXPECT_EQ(input->bindings.size(), 12u);
        }
        level.Unload();
        // The player was an object of the level just unloaded, so the pointer must not be carried
        // into the next one.
        test.engine.player = nullptr;
    }
    // The content root is shared by the whole process, so it is put back for the tests that
    // follow.
    platform::SetContentRoot({});
}

}  // namespace
