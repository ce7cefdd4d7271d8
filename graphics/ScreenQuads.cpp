// Screen-space quads, the end of a scene and the lighting pass that puts
// the lit scene target onto the back buffer.
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/AnimationInstance.h"
#include "graphics/LightParams.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"

namespace {

// A buffer of at least this many bytes: the one given while it is big
// enough, else a new one (the old released).
bool EnsureBuffer(gl::Device& device, gl::VertexBuffer*& buffer, size_t bytes) {
    if (buffer && buffer->Size() >= bytes) {
        return true;
    }
    gl::Release(buffer);
    return device.CreateVertexBuffer(bytes, gl::Usage::None, gl::MemoryPool::Managed, &buffer) ==
               gl::kOk &&
           buffer;
}

}  // namespace

void dxWindow::DrawUIQuads() {
    if (!device) {
        uiQueue.clear();
        return;
    }
    device->SetRenderState(gl::RenderState::ZEnable, 0);
    // A band centred across the target, the full height.
    const int left = static_cast<int>(offsetX) / 2;
    const int width = static_cast<int>(static_cast<float>(resolutionWidth) - offsetX);
    device->SetViewport({left, 0, width, resolutionHeight, 0.0f, 1.0f});
    const gl::Matrix identity = gl::Matrix::Identity();
    device->SetTransform(gl::TransformKind::Projection, identity);
    device->SetTransform(gl::TransformKind::World, identity);
    device->SetTransform(gl::TransformKind::View, identity);

    // Every quad as two triangles of a list (0, 1, 2) and (2, 1, 3), the
    // strip of its four corners, back of the queue first; one draw for each
    // run of quads whose textures share a texture page.
    struct Run {
        gl::Texture* texture;
        int firstVertex;
        int quads;
    };
    std::vector<Run> runs;
    const size_t quads = uiQueue.size();
    const bool buffers =
        quads == 0 || (EnsureBuffer(*device, uiVertexBuffer, 6 * quads * sizeof(QuadVertex)) &&
                       EnsureBuffer(*device, uiSlotBuffer, 6 * quads * sizeof(gl::TextureSlot)));
    // Only what this frame writes goes up (the buffers keep the largest size seen).
    auto* vertices = buffers && quads ? static_cast<QuadVertex*>(uiVertexBuffer->Lock(
                                            0, 6 * quads * sizeof(QuadVertex), gl::LockFlags::None))
                                      : nullptr;
    auto* slots = vertices ? static_cast<gl::TextureSlot*>(uiSlotBuffer->Lock(
                                 0, 6 * quads * sizeof(gl::TextureSlot), gl::LockFlags::None))
                           : nullptr;
    int written = 0;
    while (!uiQueue.empty()) {
        DrawItem& item = uiQueue.back();
        int32_t handle = item.textureHandle;
        if (item.animation) {
            item.animation->Update();
            handle = item.animation->textureHandle;
        }
        const Texture* texture = gTextureManager.Get(handle);
        if (texture && texture->texture && slots) {
            gl::Texture* t = texture->texture;
            const bool samePage =
                !runs.empty() &&
                (t->Page() ? t->Page() == runs.back().texture->Page() : t == runs.back().texture);
            if (samePage) {
                ++runs.back().quads;
            } else {
                runs.push_back({t, written, 1});
            }
            for (int corner : {0, 1, 2, 2, 1, 3}) {
                QuadVertex v = item.vertices[corner];
                v.x = 2.0f * v.x - 1.0f;
                v.y = 1.0f - 2.0f * v.y;
                vertices[written] = v;
                slots[written] = t->Slot();
                ++written;
            }
        }
        uiQueue.pop_back();
    }
    if (slots) {
        uiSlotBuffer->Unlock();
    }
    if (vertices) {
        uiVertexBuffer->Unlock();
    }
    device->SetVertexFormat();
    device->SetStreamSource(uiVertexBuffer, sizeof(QuadVertex));
    device->SetSlotStream(uiSlotBuffer);
    for (const Run& run : runs) {
        device->SetTexture(0, run.texture);
        device->DrawPrimitive(gl::Primitive::TriangleList, run.firstVertex, 2 * run.quads);
    }
    device->SetStreamSource(nullptr, 0);
    device->SetSlotStream(nullptr);
    device->SetTexture(0, nullptr);
    device->SetRenderState(gl::RenderState::ZEnable, 1);
}

void dxWindow::EndScene() {
    if (gLoadingScreenPending) {
        uiQueue.emplace_front(nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                              gTextureManager.GetHandle("Screen_Loading.png"));
        uiQueue.emplace_front(nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                              gTextureManager.GetHandle("Load1.png"));
        gLoadingScreenPending = false;
    }
    if (device) {
        device->EndScene();
    }
}

void dxWindow::RestoreBackBuffer() {
    // Without a saved back buffer the scene target stays bound: leave it be.
    if (!device || !backBufferSurface) {
        return;
    }
    // Not cleared here: the lighting pass clears what its quad leaves.
    device->SetRenderTarget(backBufferSurface);
    gl::Release(backBufferSurface);
}

namespace {

// Whether the lighting quad, sx by 780 units around the world origin, covers
// the centre of every pixel of a back buffer of this size (the camera shows
// 2 x 672 x tan 30 degrees units from bottom to top).
bool LightingCoversTarget(float sx, int width, int height) {
    const double pixelsPerUnit = height / (2.0 * 672.0 * std::tan(M_PI / 6.0));
    // A small margin, so rounding in the rasteriser cannot leave a column.
    const double margin = 0.5 - 0.05;
    return sx * 0.5 * pixelsPerUnit >= width * 0.5 - margin &&
           780.0 * 0.5 * pixelsPerUnit >= height * 0.5 - margin;
}

}  // namespace

void dxWindow::LightingPass() {
    if (!device) {
        return;
    }
    float sx = 2.0f * offsetX + 1034.0f;
    if (Is1680x1050()) {
        sx = 1690.0f - offsetX;
    } else if (Is1920x1080()) {
        sx = offsetX + 1034.0f;
    }
    // A target the lit quad covers whole needs no clearing first: every
    // pixel is drawn over, opaque.
    const bool covered = lightingEffect && LightingCoversTarget(sx, presentParams.BackBufferWidth,
                                                                presentParams.BackBufferHeight);
    if (!covered) {
        device->Clear(0xFF000000, 1.0f, 0);
    }
    device->BeginScene();
    bool drawn = false;
    const gl::Matrix world =
        gl::Matrix::Scaling(sx, 780.0f, 1.0f) * gl::Matrix::Translation(0.0f, 0.0f, 0.0f);
    const gl::Matrix worldView = world * view;
    const gl::Matrix worldViewProj = world * view * projection;
    // The lit picture is opaque, so blending could change nothing: without it
    // a software renderer writes the pixels without reading them first.
    device->SetRenderState(gl::RenderState::AlphaBlendEnable, 0);
    if (lightingEffect) {
        gl::Effect& e = *lightingEffect;
        e.SetTexture("texture0", sceneTexture);
        e.SetTexture("texture1", sceneTexture);
        e.SetTexture("heightMap", heightMap);
        e.SetMatrix("worldViewProj", worldViewProj);
        e.SetMatrix("worldView", worldView);
        e.SetVector("camPos", {0.0f, 0.0f, -672.0f, 0.0f});
        e.SetBool("normalMapping", true);
        const LightParams& l = gLightParams;
        e.SetVector("lightPos", l.lightPos);
        e.SetVector("lightDir", l.lightDir);
        e.SetInt("lightType", l.lightType);
        e.SetVector("ambientColor", l.ambientColor);
        e.SetVector("diffuseColor", l.diffuseColor);
        e.SetVector("specularColor", l.specularColor);
        e.SetFloat("spotLightInnerAngle", l.spotLightInnerAngle);
        e.SetFloat("spotLightOuterAngle", l.spotLightOuterAngle);
        e.SetFloat("spotLightFallOff", l.spotLightFallOff);
        e.SetVector("globalAmbientColor", l.globalAmbientColor);
        e.SetVector("distanceAttenuationCoeff", l.distanceAttenuationCoeff);
        e.SetTechnique("Technique0");
        unsigned passes = 0;
        if (e.Begin(&passes) == gl::kOk) {
            for (unsigned p = 0; p < passes; ++p) {
                e.BeginPass(p);
                device->SetVertexFormat();
                device->SetStreamSource(screenQuadVertexBuffer, sizeof(QuadVertex));
                device->SetIndices(screenQuadIndexBuffer);
                drawn |= device->DrawIndexedPrimitive(gl::Primitive::TriangleList, 0, 0, 4, 0, 2) ==
                         gl::kOk;
                e.EndPass();
            }
            e.End();
        }
    }
    device->SetRenderState(gl::RenderState::AlphaBlendEnable, 1);
    if (covered && !drawn) {
        device->Clear(0xFF000000, 1.0f, 0);  // nothing went over it after all
    }
    EndScene();
}
