#pragma once
// The leaf bar that shows a player's health as one of seventeen images,
// "HUD_leaves_0.png" (none left) to "HUD_leaves_16.png" (full).
#include <string>

#include "core/GameObject.h"

namespace Vyk {

class HealthBar : public Vyk::Object::GameObject {
public:
    HealthBar() = default;

    // Places the bar (the local one, or the smaller remote one) and shows
    // it full; nothing without a transform and a graphics component.
    void Init(bool isMultiplayer);
    // Shows the image for the health it follows; nothing without a
    // transform and a graphics component, or without a health to show.
    void Update();

    // The image number for a health value, 0 to 16.
    static int LeavesFor(float health);
    static std::string TextureFor(float health);

    bool multiplayer = false;
};

}  // namespace Vyk
