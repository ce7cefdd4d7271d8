#include "graphics/Animation.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"

// Filled once and kept for the whole run; destroyed after the game returns.
ResourceManager<Texture> gTextureManager;
ResourceManager<Animation> gAnimationManager;
