/*
 * Keeps the one shared light: its starting values, a sudden change of diffuse colour, and a step
 * that undoes it over later frames.
 */
#include "graphics/LightParams.h"

LightParams gLightParams;

void InitLightParams() {
    gLightParams.lightPos = {0.0f, 0.0f, 340.0f, 1.0f};
    gLightParams.lightDir = {0.0f, 0.0f, -1.0f, 0.0f};
    gLightParams.lightType = 0;
    gLightParams.ambientColor = {0.0f, 0.0f, 0.0f, 0.0f};
    gLightParams.diffuseColor = {0.8f, 0.8f, 0.8f, 1.0f};
    gLightParams.specularColor = {1.0f, 1.0f, 1.0f, 1.0f};
    gLightParams.spotLightInnerAngle = 15.0f;
    gLightParams.spotLightOuterAngle = 30.0f;
    gLightParams.spotLightFallOff = 1.0f;
    gLightParams.globalAmbientColor = {0.2f, 0.2f, 0.2f, 1.0f};
    gLightParams.distanceAttenuationCoeff = {0.001f, 0.001f, 0.0f, 0.0f};
}

void ResetLightColour() {
    gLightParams.diffuseColor = {0.5f, 0.4f, 0.4f, 1.0f};
}

void EaseLightColour() {
    // Alpha is 1 in both colours, so it needs no easing.
    for (int i = 0; i < 3; ++i) {
        float& c = gLightParams.diffuseColor[i];
        // Closes a sixteenth of the gap to 0.8 per call: 0.5 becomes 0.51875.
        c = (c * 15.0f + 0.8f) * 0.0625f;
    }
}
