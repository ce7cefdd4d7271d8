/*
 * Plays one sequence of a bound animation set at a time, turning frame time into a cell index and
 * a pointer to that cell. SetAnimation binds the set, and Play or a queued name leads to Start,
 * which copies the sequence's timing and rewinds. currentFrame follows only at the next Update.
 * Sequences stay owned by the set, so the set must outlive its use here.
 */
#include "graphics/AnimationInstance.h"

#include <cmath>

#include "core/Engine.h"
#include "graphics/ResourceManager.h"

void AnimationInstance::SetAnimation(const std::string& setName) {
    animation = gAnimationManager.GetByName(setName);
    // Cleared first, or Play would take a sequence of the same name in the old set as already
    // running and return.
    currentSequence = nullptr;
    if (animation) {
        Play(animation->GetDefaultSequenceName(), false);
    }
}

void AnimationInstance::Start(AnimationSequence* sequence, bool forceLoop) {
    currentSequence = sequence;
    loop = forceLoop || sequence->loop;
    // Update divides by this, so 0 (5 ms spread over 10 frames) becomes 1.
    msPerFrame = sequence->msPerFrame ? sequence->msPerFrame : 1;
    lastFrame = sequence->frameCount ? sequence->frameCount - 1 : 0;
    advance = lastFrame == 0 ? 0.0f : 1.0f;
    textureHandle = sequence->textureHandle;
    carriedMs = 0;
    frame = 0;
    // A new sequence has not finished yet, even if the last one just had.
    finished = false;
}

void AnimationInstance::Play(const std::string& sequenceName, bool forceLoop) {
    if (!animation) {
        return;
    }
    if (currentSequence && currentSequence->name == sequenceName) {
        return;
    }
    AnimationSequence* sequence = animation->FindSequence(sequenceName);
    if (!sequence) {
        return;
    }
    // Done only once a sequence is found, so a call that fails keeps the queue.
    ClearQueue();
    Start(sequence, forceLoop);
}

void AnimationInstance::Queue(const std::string& sequenceName) {
    if (animation && !animation->sequences.empty()) {
        queue.push(sequenceName);
    }
}

void AnimationInstance::ClearQueue() {
    queue = {};
}

void AnimationInstance::Update() {
    if (!animation || !currentSequence) {
        return;
    }
    finished = false;
    const uint32_t frameTime = static_cast<uint32_t>(gFrameTimeMs);
    double scaled = std::trunc(static_cast<double>(speedFactorB * speedFactorA) *
                               static_cast<double>(frameTime) * static_cast<double>(advance));
    // Written as a negated test so that NaN is caught along with negative values; converting
    // either to unsigned would be undefined.
    if (!(scaled >= 0.0)) {
        scaled = 0.0;
    } else if (scaled > 4294967295.0) {
        scaled = 4294967295.0;
    }
    const uint32_t elapsed = static_cast<uint32_t>(scaled) + carriedMs;
    frame += elapsed / msPerFrame;
    // With 100 ms frames, 250 ms moves two frames on and carries 50 ms into the next update.
    carriedMs = elapsed % msPerFrame;
    if (frame > lastFrame) {
        finished = true;
        bool started = false;
        if (!queue.empty()) {
            const std::string next = queue.front();
            queue.pop();
            if (next != currentSequence->name) {
                if (AnimationSequence* sequence = animation->FindSequence(next)) {
                    Start(sequence, false);
                    finished = true;  // this update still reports the end it passed
                    started = true;
                }
            }
        }
        // A queued name equal to the current one is taken as an empty queue.
        if (!started) {
            // A loop restarts at cell 0 however far the step overshot the end.
            frame = loop ? 0 : lastFrame;
        }
    }
    const std::vector<AnimationFrame>& frames = currentSequence->frames;
    currentFrame = frame < frames.size() ? &frames[frame] : nullptr;
}
