#pragma once
// The per-sprite animation player: bound to one set, plays one sequence at a
// time with a queue of sequences to play next, and advances by the frame time.
#include <cstdint>
#include <queue>
#include <string>

#include "graphics/Animation.h"

class AnimationInstance {
public:
    AnimationInstance() = default;
    AnimationInstance(const AnimationInstance&) = delete;
    AnimationInstance& operator=(const AnimationInstance&) = delete;

    // Binds the set of that name (or the "DefaultResource" set) and plays its
    // default sequence.
    void SetAnimation(const std::string& setName);
    // Switches sequence; the current one asked again changes nothing.
    void Play(const std::string& sequenceName, bool forceLoop);
    void Queue(const std::string& sequenceName);
    void ClearQueue();
    // Advances by the last frame's time (gFrameTimeMs).
    void Update();

    AnimationSequence* GetCurrentSequence() const { return currentSequence; }
    bool IsFinished() const { return finished; }

    int32_t textureHandle = -1;
    bool loop = true;
    float speedFactorA = 1.0f;
    float speedFactorB = 1.0f;
    float advance = 0.0f;
    uint32_t frame = 0;
    const AnimationFrame* currentFrame = nullptr;
    uint32_t lastFrame = 0;
    bool finished = false;
    uint32_t carriedMs = 0;
    uint32_t msPerFrame = 1;
    AnimationSequence* currentSequence = nullptr;
    Animation* animation = nullptr;
    std::queue<std::string> queue;

private:
    void Start(AnimationSequence* sequence, bool forceLoop);
};
