// The scene pass: drawing order, quad corners and texture coordinates,
// the light, the trail and the limits, seen through what the device's draw
// log says was drawn and the object vertex buffer.
#include <gtest/gtest.h>

#include "gameplay/Player.h"
#include "graphics/AnimationInstance.h"
#include "graphics/LightParams.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;
using Vyk::Graphics::GraphicsComponent;

// Hooks a log into the device and reads the last frame back from it. An object's place in the
// component list fixes its place in the vertex buffer, four vertices per entry, so a first vertex
// of 12 means entry 3.
class ScenePassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g.created, nullptr) << g.window->lastError;
        g.Device().drawLog = &log;
    }
    // The log is declared after the window and destroyed before it, so the device must let go of
    // it here.
    void TearDown() override { g.Device().drawLog = nullptr; }

    GraphicsComponent* Graphics(Vyk::Object::GameObject* o) {
        return static_cast<GraphicsComponent*>(o->GetComponent("graphics"));
    }

    struct DrawnQuad {
        int firstVertex;
        const void* texture;
    };
    // The object quads the last frame drew, in order, however many draws
    // they took: six vertices each, the first its first corner.
    std::vector<DrawnQuad> ObjectQuads() const {
        std::vector<DrawnQuad> quads;
        for (const gl::DrawRecord& r : log) {
            // Other programs, such as the lighting pass and the trail, share the log and are
            // skipped.
            if (r.program != "Graphics/Shaders/effect.fx") {
                continue;
            }
            EXPECT_EQ(r.primitive, gl::Primitive::TriangleList);
            for (size_t v = 0; v + 5 < r.vertices.size(); v += 6) {
                // The two triangles of the strip the quad stands for.
                const int b = r.vertices[v];
                // For a first vertex of 8 the six indices are 8, 9, 10, 10, 9, 11. The shared edge
                // is listed in reverse in the second triangle, which keeps the winding of both the
                // same.
                EXPECT_EQ(std::vector<int>(r.vertices.begin() + v, r.vertices.begin() + v + 6),
                          (std::vector<int>{b, b + 1, b + 2, b + 2, b + 1, b + 3}));
                quads.push_back({b, r.textures[v]});
            }
        }
        return quads;
    }
    std::vector<int> ObjectDraws() const {
        std::vector<int> bases;
        for (const DrawnQuad& q : ObjectQuads()) {
            bases.push_back(q.firstVertex);
        }
        return bases;
    }

    // Reads the buffer itself and not the log, so it also shows quads that were written but not
    // drawn.
    const QuadVertex* Quad(int entry) const {
        return reinterpret_cast<const QuadVertex*>(g.window->objectVertexBuffer->Data()) +
               4 * entry;
    }

    // Clears the log first, so the helpers above see one frame. Draw returns false for good and
    // dropped frames alike in these tests, so success has to be read from the log or lastError.
    bool Frame() {
        log.clear();
        return g.Manager().Draw();
    }

    GameWindow g;
    std::vector<gl::DrawRecord> log;
};

// The explosion, entry 2, comes before its neighbours, giving 8, 4, 12. Two entries are cursors:
// the later one, entry 4, replaces the first as the deferred cursor and is drawn last at 16, while
// entry 0 is not drawn.
TEST_F(ScenePassTest, DrawOrderIsFirstEntryExplosionsTrailRestThenCursor) {
    const char* kExplosion = "Animation_Explosion_Standard.png";
    g.AddObject("Load1.png", 100, 100, 10, 10, ObjectType::Mouse);
    g.AddObject("Load1.png", 200, 100, 10, 10);  // A
    g.AddObject(kExplosion, 300, 100, 10, 10, ObjectType::Explosion);
    g.AddObject("Load2.png", 400, 100, 10, 10);  // B
    g.AddObject("Load1.png", 500, 100, 10, 10, ObjectType::Mouse);
    Frame();
    EXPECT_EQ(ObjectDraws(), (std::vector<int>{8, 4, 12, 16}));
    EXPECT_EQ(g.window->cursorIndex, 4);
    EXPECT_EQ(g.window->cursorBaseVertex, 16);
    ASSERT_FALSE(log.empty());
    // The lighting pass comes after the object quads, so even the deferred cursor is lit.
    EXPECT_EQ(log.back().program, "Graphics/Shaders/lighting.fx");
    EXPECT_EQ(log.back().primitive, gl::Primitive::TriangleList);
}

// The first entry has its own step in the order, and so do explosions; an entry that is both must
// still appear once. A cursor in first place skips that step and waits for the end, giving 4, 0.
TEST_F(ScenePassTest, AnExplosionFirstIsDrawnFirstAndACursorFirstLast) {
    g.AddObject("Animation_Explosion_Standard.png", 100, 100, 10, 10);
    g.AddObject("Load1.png", 200, 100, 10, 10);
    g.AddObject("Load1.png", 300, 100, 10, 10);
    Frame();
    EXPECT_EQ(ObjectDraws(), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(g.window->cursorIndex, -1);

    g.ClearObjects();
    g.AddObject("Load1.png", 100, 100, 10, 10, ObjectType::Mouse);
    g.AddObject("Load1.png", 200, 100, 10, 10);
    Frame();
    EXPECT_EQ(ObjectDraws(), (std::vector<int>{4, 0}));
}

TEST_F(ScenePassTest, CursorIsForgottenEachPassAndCheckedBeforeDrawing) {
    g.AddObject("Load1.png", 100, 100, 10, 10);
    g.AddObject("Load1.png", 200, 100, 10, 10, ObjectType::Mouse);
    Frame();
    EXPECT_EQ(g.window->cursorIndex, 1);
    // The cursor was added last, so the back of the component list is its entry.
    g.RemoveObject(g.Manager().components.back()->owner);
    Frame();  // no cursor this time: none is drawn from the last pass
    EXPECT_EQ(g.window->cursorIndex, -1);
    EXPECT_EQ(ObjectDraws(), (std::vector<int>{0}));

    // A cursor index past the list (the list shrank since the pass) draws nothing.
    log.clear();
    // The list holds one entry, so index 5 is out of range and the call must notice before it
    // touches the list.
    g.window->cursorIndex = 5;
    g.window->cursorBaseVertex = 20;
    g.window->DrawDeferredCursor(&g.Manager());
    EXPECT_TRUE(ObjectDraws().empty());
}

// Skipped entries leave gaps and do not move later ones up: entries 0 and 3 are drawn from
// vertices 0 and 12. Closing the gaps would break the link between list index and vertex offset.
TEST_F(ScenePassTest, DisabledOrTransformlessEntriesKeepTheirSlots) {
    g.AddObject("Load1.png", 100, 100, 10, 10);
    Vyk::Object::GameObject* hidden = g.AddObject("Load1.png", 200, 100, 10, 10);
    Graphics(hidden)->Disable();
    Vyk::Object::GameObject* bare = g.AddObject("Load1.png", 300, 100, 10, 10);
    delete bare->components["transform"];
    // The map would otherwise keep a pointer to the deleted transform, which the pass looks up.
    bare->components.erase("transform");
    g.AddObject("Load1.png", 400, 100, 10, 10);
    Frame();
    EXPECT_EQ(ObjectDraws(), (std::vector<int>{0, 12}));
    EXPECT_FLOAT_EQ(Quad(1)[0].x, 200 - 10 - 512);  // written though not drawn
    EXPECT_FLOAT_EQ(Quad(3)[0].x, 400 - 10 - 512);
}

// The object sits at the design centre, which maps to the origin. Its first corner is (-10, -5)
// before turning; a quarter turn anticlockwise takes (x, y) to (-y, x), which gives (5, -10). The
// opposite corner (10, 5) becomes (-5, 10).
TEST_F(ScenePassTest, RotatedQuadCornersAndWholeTextureCoordinates) {
    Vyk::Object::GameObject* o = g.AddObject("Load1.png", 512, 384, 10, 5);
    o->GetTransform()->rotation = 90.0f;
    Frame();
    const QuadVertex* q = Quad(0);
    EXPECT_NEAR(q[0].x, 5.0f, 1e-4);
    EXPECT_NEAR(q[0].y, -10.0f, 1e-4);
    EXPECT_NEAR(q[3].x, -5.0f, 1e-4);
    EXPECT_NEAR(q[3].y, 10.0f, 1e-4);
    // Corners run bottom left, top left, bottom right, top right, and v grows downwards, so the
    // bottom corners have v = 1.
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(q[k].u, uv[k][0]);
        EXPECT_EQ(q[k].v, uv[k][1]);
        EXPECT_EQ(q[k].colour, 0xFFFFFFFFu);
        EXPECT_EQ(q[k].z, 0.0f);
    }
}

TEST_F(ScenePassTest, AnimatedQuadsTakeTheFrameCellAndHoldItWhilePaused) {
    g.content.Write("Assets/Animations/poop.txt",
                    "PoopSet 2 Walk 1 400 2 32 32 2 1 Assets/Art/Default_Texture.png "
                    "Poop 1 100 1 64 64 1 1 Assets/Art/Load2.png");
    gAnimationManager.Load("Assets/Animations/poop.txt", "poop.txt");
    Vyk::Object::GameObject* o = g.AddObject("Load1.png", 512, 384, 10, 10);
    GraphicsComponent* graphics = Graphics(o);
    graphics->animation = new AnimationInstance();
    graphics->animation->SetAnimation("PoopSet");
    gFrameTimeMs = 250;  // 200 ms a frame: the first pass moves to frame 1
    Frame();
    const QuadVertex* q = Quad(0);
    // Frame 1 is the second 32-pixel cell in the top row: u runs from 0.5 to 1 and v from 0 to
    // 0.5.
    const float uv[4][2] = {{0.5f, 0.5f}, {0.5f, 0.0f}, {1.0f, 0.5f}, {1.0f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(q[k].u, uv[k][0]) << k;
        EXPECT_FLOAT_EQ(q[k].v, uv[k][1]) << k;
    }
    // The frame's texture is the sequence's sheet, not the component's own.
    ASSERT_EQ(ObjectQuads().size(), 1u);
    EXPECT_EQ(ObjectQuads()[0].texture, gTextureManager.GetByName(kDefaultResource)->texture);

    // The frame time is still 250 ms, enough to leave frame 1, so a frame that stays put shows
    // that pausing stops the animation.
    g.engine.gameState = GameState::Paused;
    Frame();
    EXPECT_EQ(graphics->animation->frame, 1u);
    EXPECT_FLOAT_EQ(Quad(0)[0].u, 0.5f);
    g.engine.gameState = GameState::Running;

    // "Poop" marks the sprite as not animated: the component's texture, whole.
    graphics->animation->Play("Poop", false);
    Frame();
    EXPECT_EQ(graphics->animation->frame, 0u);
    EXPECT_EQ(Quad(0)[0].u, 0.0f);
    EXPECT_EQ(Quad(0)[0].v, 1.0f);
    EXPECT_EQ(ObjectQuads().at(0).texture, gTextureManager.GetByName("Load1.png")->texture);
}

// The HUD object starts at (0, 0) and the pass moves it to the design centre, 512 by 384, whatever
// the window size. Its first corner is then minus its half sizes.
TEST_F(ScenePassTest, HudIsCentredAtEveryResolution) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        g.window->SetResolution(false, static_cast<float>(w), static_cast<float>(h));
        Vyk::Object::GameObject* hud = g.AddObject("HUD.png", 0, 0, 100, 50);
        Frame();
        EXPECT_FLOAT_EQ(hud->GetTransform()->xPosition, 512.0f);
        EXPECT_FLOAT_EQ(hud->GetTransform()->yPosition, 384.0f);
        EXPECT_FLOAT_EQ(Quad(0)[0].x, -100.0f);
        EXPECT_FLOAT_EQ(Quad(0)[0].y, -50.0f);
        // Without this the next HUD would be entry 1, while the checks read entry 0.
        g.ClearObjects();
    }
}

TEST_F(ScenePassTest, LightFollowsThePlayerInPlayAndTheCursorOtherwise) {
    Vyk::Player player;
    auto* t = new Vyk::Object::Transform();
    t->xPosition = 600;
    t->yPosition = 300;
    player.components["transform"] = t;
    Vyk::Object::GameObject* cursor = g.AddObject("Load1.png", 100, 700, 10, 10, ObjectType::Mouse);
    g.engine.player = &player;
    Frame();
    // Light positions are relative to the design centre: 600 - 512 = 88 and 300 - 384 = -84. The
    // cursor at (100, 700) gives -412 and 316 in the same way.
    EXPECT_EQ(gLightParams.lightPos[0], 88.0f);
    EXPECT_EQ(gLightParams.lightPos[1], -84.0f);
    g.engine.gameState = GameState::Paused;
    Frame();
    EXPECT_EQ(gLightParams.lightPos[0], -412.0f);
    EXPECT_EQ(gLightParams.lightPos[1], 316.0f);
    delete cursor->components["graphics"];
    cursor->components.erase("graphics");
    // The component was deleted by hand, so the manager's list must drop its pointer before the
    // next frame. With no cursor and the game paused, the light returns to the centre even though
    // a player exists.
    g.Manager().components.clear();
    Frame();
    EXPECT_EQ(gLightParams.lightPos[0], 0.0f);
    EXPECT_EQ(gLightParams.lightPos[1], 0.0f);
    // The player is a local, so the engine must not keep its address after the test.
    g.engine.player = nullptr;
}

TEST_F(ScenePassTest, TrailIsOneStripDrawnOnlyInThePlayingLevel) {
    Vyk::Player player;
    player.components["transform"] = new Vyk::Object::Transform();
    g.engine.player = &player;
    g.engine.levels[LevelIndex::Playing] = g.level.get();
    // Current and next level are set together so that the frame sees no level change pending.
    g.engine.currentLevel = g.engine.nextLevel = LevelIndex::Playing;
    auto trailDraws = [&] {
        std::vector<int> counts;
        for (const gl::DrawRecord& r : log) {
            // The trail is told apart by being a strip drawn without a shader file; object and
            // lighting quads are triangle lists.
            if (r.program == "fixed" && r.primitive == gl::Primitive::TriangleStrip) {
                counts.push_back(r.primitiveCount);
            }
        }
        return counts;
    };
    // Each frame's pass adds the frame's own point before drawing.
    Frame();
    ASSERT_EQ(player.trail.size(), 1u);
    EXPECT_TRUE(trailDraws().empty());
    // The pass adds one point, making 60. A point gives two strip vertices, so 120 vertices make
    // 118 triangles. A single point gives two vertices and no triangle, which is why the first
    // frame drew no trail.
    player.trail.resize(59);
    Frame();
    ASSERT_EQ(player.trail.size(), 60u);
    EXPECT_EQ(trailDraws(), (std::vector<int>{118}));
    // The trail still has plenty of points, so its absence now comes from the level alone.
    g.engine.currentLevel = g.engine.nextLevel = LevelIndex::Intro;
    g.engine.levels[LevelIndex::Playing] = nullptr;
    Frame();
    EXPECT_TRUE(trailDraws().empty());
    g.engine.player = nullptr;
}

// The object buffer takes 500 quads. One more fails the lock and the whole frame is dropped:
// nothing is drawn, yet the queued screen quad is discarded and does not pile up for the next
// frame. With one object removed, exactly 500 are drawn.
TEST_F(ScenePassTest, MoreThanFiveHundredQuadsDropTheFrame) {
    for (int i = 0; i < 501; ++i) {
        g.AddObject("Load1.png", 512, 384, 1, 1);
    }
    g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, -1);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(g.window->lastError, "Locking vertex buffer failed");
    EXPECT_TRUE(g.window->uiQueue.empty());
    EXPECT_TRUE(log.empty());
    g.RemoveObject(g.Manager().components.back()->owner);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(ObjectDraws().size(), 500u);
}

TEST_F(ScenePassTest, ALockFailureEndsTheSceneCleanly) {
    g.AddObject("Load1.png", 512, 384, 10, 10);
    // One lock of the index buffer is made to fail, so the first frame breaks off and the second
    // gets through.
    g.Device().failLocks[g.window->objectIndexBuffer] = 1;
    EXPECT_FALSE(Frame());
    // The failed frame must still let go of the back buffer surface, or the next one would start
    // with a scene half open.
    EXPECT_EQ(g.window->backBufferSurface, nullptr);
    EXPECT_FALSE(Frame());  // the next frame begins its scene as usual
    EXPECT_EQ(ObjectDraws().size(), 1u);
}

}  // namespace
