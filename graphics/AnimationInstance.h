#pragma once
// The per-sprite animation player.
#include <string>

class AnimationInstance {
public:
    AnimationInstance() = default;
    void SetAnimation(const std::string& setName) { boundSet = setName; }

    std::string boundSet;
};
