// Screen-space quads, the end of a scene and the lighting pass that puts
// the lit scene target onto the back buffer.
#include <cstring>

#include "graphics/AnimationInstance.h"
#include "graphics/LightParams.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"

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

    gl::Release(uiVertexBuffer);
    device->CreateVertexBuffer(4 * sizeof(QuadVertex), gl::Usage::None, gl::MemoryPool::Managed,
                               &uiVertexBuffer);
    device->SetTexture(0, nullptr);
    device->SetVertexFormat();
    device->SetStreamSource(uiVertexBuffer, sizeof(QuadVertex));

    while (!uiQueue.empty()) {
        DrawItem& item = uiQueue.back();
        int32_t handle = item.textureHandle;
        if (item.animation) {
            item.animation->Update();
            handle = item.animation->textureHandle;
        }
        const Texture* texture = gTextureManager.Get(handle);
        if (texture && uiVertexBuffer) {
            device->SetTexture(0, texture->texture);
            for (QuadVertex& v : item.vertices) {
                v.x = 2.0f * v.x - 1.0f;
                v.y = 1.0f - 2.0f * v.y;
            }
            if (void* data = uiVertexBuffer->Lock(0, 0, gl::LockFlags::None)) {
                std::memcpy(data, item.vertices, sizeof item.vertices);
                uiVertexBuffer->Unlock();
                device->DrawPrimitive(gl::Primitive::TriangleStrip, 0, 2);
            }
        }
        uiQueue.pop_back();
    }
    device->SetStreamSource(nullptr, 0);
    gl::Release(uiVertexBuffer);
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
    device->SetRenderTarget(backBufferSurface);
    device->Clear(0xFF000000, 1.0f, 0);
    gl::Release(backBufferSurface);
}

void dxWindow::LightingPass() {
    if (!device) {
        return;
    }
    device->Clear(0xFF000000, 1.0f, 0);
    device->BeginScene();
    float sx = 2.0f * offsetX + 1034.0f;
    if (Is1680x1050()) {
        sx = 1690.0f - offsetX;
    } else if (Is1920x1080()) {
        sx = offsetX + 1034.0f;
    }
    const gl::Matrix world =
        gl::Matrix::Scaling(sx, 780.0f, 1.0f) * gl::Matrix::Translation(0.0f, 0.0f, 0.0f);
    const gl::Matrix worldView = world * view;
    const gl::Matrix worldViewProj = world * view * projection;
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
                device->DrawIndexedPrimitive(gl::Primitive::TriangleList, 0, 0, 4, 0, 2);
                e.EndPass();
            }
            e.End();
        }
    }
    EndScene();
}
