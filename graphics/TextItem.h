#pragma once
// A fading on-screen message (the wave banners) in the window's queue.
#include <cstdint>
#include <string>

#include "platform/Window.h"

enum MessagePhase : int { FadeIn = 0, Hold = 1, FadeOut = 2, Done = 3 };

struct TextItem {
    TextItem(std::string text, float fadeFrames, float holdFrames, platform::Rect rect, bool large)
        : text(std::move(text)),
          fadeFrames(fadeFrames),
          holdFrames(holdFrames),
          rect(rect),
          large(large) {}

    std::string text;
    float fadeFrames = 0.0f;
    float holdFrames = 0.0f;  // -1: held until the phase is changed from outside
    platform::Rect rect;      // target pixels, origin top left
    int phase = FadeIn;
    float counter = 0.0f;
    bool large = false;
    uint32_t handle = 0;  // given by dxWindow::QueueMessage; 0 until queued
};
