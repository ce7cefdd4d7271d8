#pragma once
// Copies of Graphics/Shaders/effect.fx and lighting.fx built into the game,
// used when a file is missing or does not compile, so the game stays visible.
const char* BuiltInObjectEffect();
const char* BuiltInLightingEffect();
