// The scene pass: every graphics component of the level as one textured
// quad in world space, drawn into the off-screen scene target in a fixed
// order (the first entry, explosions, the player's trail, the rest), with
// the mouse cursor kept for the end of the frame. Quads whose textures share
// a texture page go out in one draw, each vertex naming its texture's slot.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "gameplay/Player.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/LightParams.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"
#include "platform/Clock.h"

namespace {

constexpr size_t kMaxQuads = 500;
constexpr size_t kMaxTrailVertices = 240;
constexpr const char* kExplosionTexture = "Animation_Explosion_Standard.png";

bool IsCursor(const Vyk::Graphics::GraphicsComponent* component) {
    return component && component->owner && component->owner->type == ObjectType::Mouse;
}

bool IsAnimated(const Vyk::Graphics::GraphicsComponent* component) {
    return component->animation && component->animation->currentSequence &&
           component->animation->currentSequence->name != "Poop";
}

Vyk::Object::Transform* TransformOf(const Vyk::Graphics::GraphicsComponent* component) {
    return component && component->owner ? component->owner->GetTransform() : nullptr;
}

}  // namespace

bool dxWindow::RenderScene(GraphicsManager* manager) {
    SetupTransforms();
    // A window that is gone draws nothing more; the quit flag ends the game.
    if (!hwnd || !hwnd->IsWindow() || !device) {
        return false;
    }
    gl::Result level = device->TestCooperativeLevel();
    if (level < 0) {
        int state = HandleDeviceState(level);
        if (state < 0) {
            lastError = "TestCooperativeLevel failed";
            quitRequested = true;
            return false;
        }
        if (state == 1) {
            return false;
        }
    }
    if (!active || hwnd->IsIconic()) {
        platform::SleepMs(50);
        if (hwnd->IsIconic()) {
            return false;
        }
    }

    // World space is centred on the screen; design units have y up from the bottom.
    const float halfWidth = static_cast<float>(resolutionWidth / 2);
    const float halfHeight = static_cast<float>(resolutionHeight / 2);
    auto toWorldX = [&](float x) { return x - halfWidth + offsetX; };
    auto toWorldY = [&](float y) { return y - halfHeight + offsetY; };

    const int gameState = gEngine ? gEngine->gameState : GameState::Running;
    Vyk::Object::GameObject* player = gEngine ? gEngine->player : nullptr;
    gLightParams.lightPos[0] = 0.0f;
    gLightParams.lightPos[1] = 0.0f;
    if (player && gameState == GameState::Running) {
        if (Vyk::Object::Transform* t = player->GetTransform()) {
            gLightParams.lightPos[0] = toWorldX(t->xPosition);
            gLightParams.lightPos[1] = toWorldY(t->yPosition);
        }
    }
    EaseLightColour();

    // Without a scene target there is nothing to draw into.
    gl::Release(backBufferSurface);
    if (!sceneSurface || device->GetRenderTarget(&backBufferSurface) != gl::kOk) {
        return false;
    }
    device->SetRenderTarget(sceneSurface);
    // Once is enough: a second clear would only paint the same black again.
    device->Clear(0xFF000000, 1.0f, 0);
    if (device->BeginScene() != gl::kOk) {
        lastError = "BeginScene failed";
        quitRequested = true;
        RestoreBackBuffer();
        return false;
    }
    device->SetVertexFormat();

    static const std::vector<Vyk::Graphics::GraphicsComponent*> kEmpty;
    const std::vector<Vyk::Graphics::GraphicsComponent*>& list =
        manager ? manager->components : kEmpty;
    const size_t count = list.size();
    void* vertexData = nullptr;
    void* slotData = nullptr;
    void* indexData = nullptr;
    if (count > kMaxQuads || !objectVertexBuffer || !objectSlotBuffer || !objectIndexBuffer ||
        !(vertexData = objectVertexBuffer->Lock(0, count * 4 * sizeof(QuadVertex),
                                                gl::LockFlags::NoOverwrite)) ||
        !(slotData = objectSlotBuffer->Lock(0, count * 4 * sizeof(gl::TextureSlot),
                                            gl::LockFlags::NoOverwrite)) ||
        !(indexData = objectIndexBuffer->Lock(0, 0, gl::LockFlags::NoOverwrite))) {
        if (vertexData) {
            objectVertexBuffer->Unlock();
        }
        if (slotData) {
            objectSlotBuffer->Unlock();
        }
        lastError = "Locking vertex buffer failed";
        device->EndScene();
        RestoreBackBuffer();
        return false;
    }
    auto* vertices = static_cast<QuadVertex*>(vertexData);
    auto* slots = static_cast<gl::TextureSlot*>(slotData);

    for (size_t i = 0; i < count; ++i) {
        Vyk::Graphics::GraphicsComponent* component = list[i];
        QuadVertex* quad = vertices + 4 * i;
        Vyk::Object::Transform* t = TransformOf(component);
        if (!t) {
            // An owner without a transform keeps its slot as an empty quad.
            for (int k = 0; k < 4; ++k) {
                quad[k] = {0.0f, 0.0f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f};
            }
            continue;
        }
        if (component->textureName == "HUD.png") {
            t->xPosition = static_cast<float>(resolutionWidth) * 0.5f - offsetX;
            t->yPosition = static_cast<float>(resolutionHeight) * 0.5f - offsetY;
        }
        const double radians = static_cast<double>(t->rotation) * 0.017453292;
        const float c = static_cast<float>(std::cos(radians));
        const float s = static_cast<float>(std::sin(radians));
        const float sx = t->xScale, sy = t->yScale;
        const float corners[4][2] = {{-sx, -sy}, {-sx, sy}, {sx, -sy}, {sx, sy}};
        float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        if (IsAnimated(component)) {
            if (gameState != GameState::Paused) {
                component->animation->Update();
            }
            if (const AnimationFrame* f = component->animation->currentFrame) {
                // Quad corners are bottom left, top left, bottom right, top right.
                const int fromCorner[4] = {1, 0, 2, 3};
                for (int k = 0; k < 4; ++k) {
                    uv[k][0] = f->corners[fromCorner[k]].u;
                    uv[k][1] = f->corners[fromCorner[k]].v;
                }
            }
        }
        for (int k = 0; k < 4; ++k) {
            const float cx = corners[k][0], cy = corners[k][1];
            quad[k].x = toWorldX(t->xPosition + cx * c - cy * s);
            quad[k].y = toWorldY(t->yPosition + cx * s + cy * c);
            quad[k].z = 0.0f;
            quad[k].colour = 0xFFFFFFFF;
            quad[k].u = uv[k][0];
            quad[k].v = uv[k][1];
        }
    }

    // The drawing order: the first entry and the explosions, (the trail,)
    // everything else, and at the end of the frame the cursor.
    objectQuads_.clear();
    auto enter = [&](size_t i) {
        if (const Texture* texture = DrawnTexture(list[i])) {
            objectQuads_.push_back({static_cast<int>(i), static_cast<int>(4 * i), texture});
            for (int k = 0; k < 4; ++k) {
                slots[4 * i + k] = texture->texture->Slot();
            }
        }
    };
    if (count > 0 && !IsCursor(list[0])) {
        enter(0);
    }
    for (size_t i = 1; i < count; ++i) {
        if (list[i]->textureName == kExplosionTexture) {
            enter(i);
        }
    }
    const size_t firstGroup = objectQuads_.size();
    cursorIndex = -1;
    cursorBaseVertex = -1;
    if (count > 0 && IsCursor(list[0])) {
        cursorIndex = 0;
        cursorBaseVertex = 0;
    }
    for (size_t i = 1; i < count; ++i) {
        if (IsCursor(list[i])) {
            cursorIndex = static_cast<int>(i);
            cursorBaseVertex = static_cast<int>(4 * i);
        } else if (list[i]->textureName != kExplosionTexture) {
            enter(i);
        }
    }
    const size_t drawnBeforeCursor = objectQuads_.size();
    // A cursor with the explosion texture is among the explosions already.
    if (cursorIndex != -1 &&
        std::none_of(objectQuads_.begin(), objectQuads_.end(),
                     [&](const ObjectQuad& q) { return q.entry == cursorIndex; })) {
        enter(static_cast<size_t>(cursorIndex));
    }
    // Each quad as two triangles of a list, in the order of the strip it
    // stands for: (b, b+1, b+2) and (b+2, b+1, b+3).
    auto* indices = static_cast<uint16_t*>(indexData);
    for (size_t q = 0; q < objectQuads_.size(); ++q) {
        const uint16_t b = static_cast<uint16_t>(objectQuads_[q].baseVertex);
        const uint16_t sextet[6] = {b,
                                    static_cast<uint16_t>(b + 1),
                                    static_cast<uint16_t>(b + 2),
                                    static_cast<uint16_t>(b + 2),
                                    static_cast<uint16_t>(b + 1),
                                    static_cast<uint16_t>(b + 3)};
        std::memcpy(indices + 6 * q, sextet, sizeof sextet);
    }
    objectVertexBuffer->Unlock();
    objectSlotBuffer->Unlock();
    objectIndexBuffer->Unlock();

    DrawObjectQuads(0, firstGroup, list);
    device->SetIndices(nullptr);
    device->SetStreamSource(nullptr, 0);
    device->SetSlotStream(nullptr);
    device->SetTexture(0, nullptr);

    // The player's colour trail, drawn by the fixed pipeline.
    auto* trailPlayer = dynamic_cast<Vyk::Player*>(player);
    if (gEngine && gEngine->currentLevel == LevelIndex::Playing && trailPlayer) {
        trailPlayer->UpdateTrail();
        const Texture* brush = gTextureManager.GetByName("texture_brush.png");
        device->SetTexture(0, brush ? brush->texture : nullptr);
        const size_t points = std::min(trailPlayer->trail.size(), kMaxTrailVertices / 2);
        if (points > 1 && trailVertexBuffer) {
            if (auto* v = static_cast<QuadVertex*>(
                    trailVertexBuffer->Lock(0, 0, gl::LockFlags::Discard))) {
                size_t n = 0;
                for (size_t p = 0; p < points; ++p) {
                    const TrailPoint& point = trailPlayer->trail[p];
                    for (const QuadVertex* from : {&point.vertices[1], &point.vertices[0]}) {
                        QuadVertex out = *from;
                        out.x = toWorldX(from->x);
                        out.y = toWorldY(from->y);
                        out.z = 0.0f;
                        v[n++] = out;
                    }
                }
                trailVertexBuffer->Unlock();
                device->SetStreamSource(trailVertexBuffer, sizeof(QuadVertex));
                device->SetVertexFormat();
                device->DrawPrimitive(gl::Primitive::TriangleStrip, 0,
                                      static_cast<int>(2 * points - 2));
            }
        }
    }

    DrawObjectQuads(firstGroup, drawnBeforeCursor - firstGroup, list);

    // In the menus, while paused and after game over the light follows the cursor.
    if ((!player || gameState != GameState::Running) && cursorIndex != -1) {
        if (Vyk::Object::Transform* t = TransformOf(list[cursorIndex])) {
            gLightParams.lightPos[0] = toWorldX(t->xPosition);
            gLightParams.lightPos[1] = toWorldY(t->yPosition);
        }
    }

    windowRect = hwnd->GetWindowRect();
    if (presentParams.Windowed) {
        windowX = windowRect.left;
        windowY = windowRect.top;
    }
    return true;
}

const Texture* dxWindow::DrawnTexture(Vyk::Graphics::GraphicsComponent* component) const {
    // An owner without a transform has an empty quad: nothing to draw.
    if (!component || component->IsDisabled() || !TransformOf(component)) {
        return nullptr;
    }
    const Texture* texture = IsAnimated(component)
                                 ? gTextureManager.Get(component->animation->textureHandle)
                                 : gTextureManager.GetByName(component->textureName);
    // No such texture and no fallback: nothing to show.
    return texture && texture->texture ? texture : nullptr;
}

void dxWindow::DrawObjectQuads(size_t first, size_t count,
                               const std::vector<Vyk::Graphics::GraphicsComponent*>& drawList) {
    if (!effect || !device) {
        return;
    }
    // One draw for each run of quads that share a texture page and the fade.
    size_t end = first + count;
    for (size_t runStart = first; runStart < end;) {
        const ObjectQuad& lead = objectQuads_[runStart];
        const Vyk::Graphics::GraphicsComponent* leader = drawList[lead.entry];
        const gl::Texture* leadTexture = lead.texture->texture;
        int minVertex = lead.baseVertex, maxVertex = lead.baseVertex + 3;
        size_t runEnd = runStart + 1;
        for (; runEnd < end; ++runEnd) {
            const ObjectQuad& q = objectQuads_[runEnd];
            const Vyk::Graphics::GraphicsComponent* c = drawList[q.entry];
            const gl::Texture* t = q.texture->texture;
            const bool samePage =
                leadTexture->Page() ? t->Page() == leadTexture->Page() : t == leadTexture;
            if (!samePage || c->fade != leader->fade || c->percent != leader->percent) {
                break;
            }
            minVertex = std::min(minVertex, q.baseVertex);
            maxVertex = std::max(maxVertex, q.baseVertex + 3);
        }
        effect->SetTexture("texture0", lead.texture->texture);
        effect->SetMatrix("viewProj", view * projection);
        effect->SetBool("fade", leader->fade);
        effect->SetFloat("percent", leader->percent);
        effect->SetTechnique("Technique0");
        unsigned passes = 0;
        if (effect->Begin(&passes) == gl::kOk) {
            for (unsigned p = 0; p < passes; ++p) {
                effect->BeginPass(p);
                device->SetVertexFormat();
                device->SetStreamSource(objectVertexBuffer, sizeof(QuadVertex));
                device->SetSlotStream(objectSlotBuffer);
                device->SetIndices(objectIndexBuffer);
                device->DrawIndexedPrimitive(
                    gl::Primitive::TriangleList, 0, minVertex, maxVertex - minVertex + 1,
                    static_cast<int>(6 * runStart), static_cast<int>(2 * (runEnd - runStart)));
                effect->EndPass();
            }
            effect->End();
        }
        runStart = runEnd;
    }
}

void dxWindow::DrawObject(int index, int baseVertex,
                          const std::vector<Vyk::Graphics::GraphicsComponent*>& drawList) {
    if (index < 0 || static_cast<size_t>(index) >= drawList.size()) {
        return;
    }
    // The scene pass put the indices of every quad it drew in the index buffer.
    for (size_t q = 0; q < objectQuads_.size(); ++q) {
        if (objectQuads_[q].entry == index && objectQuads_[q].baseVertex == baseVertex) {
            DrawObjectQuads(q, 1, drawList);
            return;
        }
    }
}

void dxWindow::DrawDeferredCursor(GraphicsManager* manager) {
    SetupTransforms();
    if (cursorIndex != -1 && manager) {
        DrawObject(cursorIndex, cursorBaseVertex, manager->components);
    }
}
