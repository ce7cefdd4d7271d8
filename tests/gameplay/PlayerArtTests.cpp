// The player's, the shots' and the HUD's art as the game loads it: every
// image listed for preloading, every frame of the player's and the
// explosions' animation sets drawn once through the real renderer, none of
// them blank or a single flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/Files.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;

std::vector<std::string> OurImages() {
    std::vector<std::string> names = {
        "Player_Default.png",   "Player_R0.png",       "Player_G0.png",
        "Player_B0.png",        "Player_RR.png",       "Player_GG.png",
        "Player_BB.png",        "Player_GR.png",       "Player_RB.png",
        "Player_GB.png",        "Bullet_Default.png",  "Bullet_Bomb.png",
        "Bullet_Spread.png",    "Bullet_Wave.png",     "icon_default.png",
        "icon_bomb.png",        "icon_spread.png",     "icon_laser.png",
        "icon_bomb_x2.png",     "icon_spread_x2.png",  "icon_laser_x2.png",
        "icon_spread_bomb.png", "icon_laser_bomb.png", "icon_spread_laser.png",
    };
    for (int n = 0; n <= 16; ++n) {
        names.push_back("HUD_leaves_" + std::to_string(n) + ".png");
    }
    return names;
}

// Colours of a frame, in coarse bins, ignoring the black the target was
// cleared to. A frame passes with two bins of at least 5% of its pixels
// each: filtered edges alone never make a flat frame pass.
bool ShowsTwoColours(const gl::Image& scene, std::string& why) {
    std::map<int, int> bins;
    int lit = 0;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            const auto p = scene.At(x, y);
            if (p[0] + p[1] + p[2] == 0) {
                continue;
            }
            ++lit;
            ++bins[(p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5)];
        }
    }
    int big = 0;
    for (auto [bin, count] : bins) {
        big += count * 20 >= lit;
    }
    why = std::to_string(lit) + " pixels drawn, " + std::to_string(big) + " main colours";
    return lit > 0 && big >= 2;
}

class PlayerArt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(g.created, nullptr) << g.window->lastError; }
    GameWindow g;
};

TEST_F(PlayerArt, EveryImageIsListedPowerOfTwoAndShowsItsArt) {
    std::ifstream list;
    ASSERT_TRUE(platform::OpenContentFile("Assets/Assets.txt", list));
    std::set<std::string> listed{std::istream_iterator<std::string>(list), {}};
    for (const std::string& name : OurImages()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(listed.count(name));
        ASSERT_EQ(gTextureManager.Load("Assets/Art/" + name, name, true), 0);
        const Texture* texture = gTextureManager.GetByName(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width & (texture->width - 1), 0);
        EXPECT_EQ(texture->height & (texture->height - 1), 0);
        // Drawn large in the middle of the scene, its own shape kept.
        const float sy = 300.0f, sx = sy * static_cast<float>(texture->width) / texture->height;
        Vyk::Object::GameObject* o = g.AddObject(name, 512, 384, sx, sy);
        ASSERT_FALSE(g.Manager().Draw());
        std::string why;
        EXPECT_TRUE(ShowsTwoColours(g.SceneTarget(), why)) << why;
        g.RemoveObject(o);
    }
    // The blink shows nothing at all, and is listed so it is never the fallback.
    EXPECT_TRUE(listed.count("Alpha.png"));
}

TEST_F(PlayerArt, EveryFrameOfThePlayerAndExplosionSetsShowsItsArt) {
    const std::map<std::string, std::set<std::string>> sets = {
        {"Player.txt", {"Poop", "Death"}},
        {"Explosion.txt", {"Deafult", "Explosion2", "Explosion3"}},
    };
    std::ifstream list;
    ASSERT_TRUE(platform::OpenContentFile("Assets/Animations.txt", list));
    int count = 0;
    list >> count;
    std::vector<std::string> listed{std::istream_iterator<std::string>(list), {}};
    ASSERT_EQ(static_cast<size_t>(count), listed.size());
    for (const auto& [file, sequences] : sets) {
        SCOPED_TRACE(file);
        EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end());
        ASSERT_EQ(gAnimationManager.Load("Assets/Animations/" + file, ""), 0);
        Animation* set = gAnimationManager.entries.back().resource.get();
        std::set<std::string> names;
        for (auto& [name, sequence] : set->sequences) {
            names.insert(name);
        }
        EXPECT_EQ(names, sequences);
        if (file == "Player.txt") {
            EXPECT_EQ(set->GetDefaultSequenceName(), "Poop");
            const AnimationSequence& death = set->sequences.at("Death");
            EXPECT_GE(death.frameCount, 2u);
            EXPECT_FALSE(death.loop);
            EXPECT_LE(death.duration, 1000u);  // the game over waits on it
        }
        for (auto& [name, sequence] : set->sequences) {
            if (name == "Poop") {
                continue;  // drawn as the skin itself, checked with the images
            }
            Vyk::Object::GameObject* o = g.AddObject("none.png", 512, 384, 300, 300);
            auto* graphics =
                static_cast<Vyk::Graphics::GraphicsComponent*>(o->GetComponent("graphics"));
            graphics->animation = new AnimationInstance();
            graphics->animation->SetAnimation(set->GetName());
            graphics->animation->Play(name, false);
            ASSERT_NE(gTextureManager.Get(sequence.textureHandle),
                      gTextureManager.GetByName(kDefaultResource));
            for (uint32_t f = 0; f < sequence.frameCount; ++f) {
                graphics->animation->frame = f;  // no time passes: the pass draws frame f
                ASSERT_FALSE(g.Manager().Draw());
                std::string why;
                EXPECT_TRUE(ShowsTwoColours(g.SceneTarget(), why))
                    << name << " frame " << f << ": " << why;
            }
            g.RemoveObject(o);
        }
    }
}

}  // namespace
