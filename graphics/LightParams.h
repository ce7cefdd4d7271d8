#pragma once
// The light the lighting pass hands to "Graphics/Shaders/lighting.fx" every
// frame. The scene pass moves it with the player (or the cursor) and eases
// its colour back to normal after the player is hurt.
#include <array>

using Float4 = std::array<float, 4>;

struct LightParams {
    Float4 lightPos{};
    Float4 lightDir{};
    int lightType = 0;
    Float4 ambientColor{};
    Float4 diffuseColor{};
    Float4 specularColor{};
    float spotLightInnerAngle = 0.0f;
    float spotLightOuterAngle = 0.0f;
    float spotLightFallOff = 0.0f;
    Float4 globalAmbientColor{};
    Float4 distanceAttenuationCoeff{};
};

extern LightParams gLightParams;

// The values device set-up starts the light with.
void InitLightParams();
// The hurt colour; the scene pass eases it back.
void ResetLightColour();
// One step of r, g and b toward 0.8: c = (c x 15 + 0.8) x 0.0625.
void EaseLightColour();
