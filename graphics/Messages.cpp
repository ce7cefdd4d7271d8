// The on-screen messages (the wave banners): a queue whose front message
// alone is shown and advanced, one drawn frame at a time, through its fade
// in, hold and fade out.
#include <vector>

#include "core/Engine.h"
#include "graphics/dxWindow.h"

namespace {

// Where the front message goes at the three wide sizes; elsewhere (1024 x 768
// included) its producer's rectangle stays.
struct MessagePlace {
    int width, height;
    platform::Rect large, small;
};
constexpr MessagePlace kPlaces[] = {
    {1360, 768, {330, 530, 830, 330}, {940, 20, 1140, 120}},
    {1680, 1050, {380, 700, 880, 500}, {1260, 35, 1460, 135}},
    {1920, 1080, {430, 730, 930, 530}, {1410, 50, 1610, 150}},
};

int Alpha(float t) {
    if (!(t < 1.0f)) {
        return 255;
    }
    if (!(t > 0.0f)) {
        return 0;
    }
    return static_cast<int>(t * 255.0f + 0.5f);
}

// A fade of no length is over at once: fully in, or fully out.
float FadeInPart(const TextItem& m) {
    return m.fadeFrames > 0.0f ? m.counter * (1.0f / m.fadeFrames) : 1.0f;
}
float FadeOutPart(const TextItem& m) {
    return m.fadeFrames > 0.0f ? (m.fadeFrames - m.counter) / m.fadeFrames : 0.0f;
}

}  // namespace

void dxWindow::UpdateMessages() {
    if (gEngine && gEngine->currentLevel == LevelIndex::Menu) {
        messages.clear();
    }
    if (messages.empty()) {
        return;
    }
    TextItem& front = messages.front();
    for (const MessagePlace& place : kPlaces) {
        if (resolutionWidth == place.width && resolutionHeight == place.height) {
            front.rect = front.large ? place.large : place.small;
        }
    }
    // Paused: frozen and not drawn.
    if (gEngine && gEngine->gameState == GameState::Paused) {
        return;
    }
    if (!deviceLost) {
        auto draw = [&](int alpha) {
            gl::Font* face = front.large ? largeFont : font;
            if (face) {
                const uint32_t format =
                    front.large ? gl::text::NoClip : (gl::text::Right | gl::text::NoClip);
                face->DrawText(
                    front.text,
                    {front.rect.left, front.rect.top, front.rect.right, front.rect.bottom}, format,
                    static_cast<uint32_t>(alpha) << 24);
            }
        };
        // Each phase ends once its count is reached (a count that is not a
        // whole number still ends).
        switch (front.phase) {
            case FadeIn:
                draw(Alpha(FadeInPart(front)));
                front.counter += 1.0f;
                if (front.counter >= front.fadeFrames) {
                    front.counter = 0.0f;
                    front.phase = Hold;
                }
                break;
            case Hold:
                draw(255);
                if (front.holdFrames != -1.0f) {
                    front.counter += 1.0f;
                    if (front.counter >= front.holdFrames) {
                        front.counter = 0.0f;
                        front.phase = FadeOut;
                    }
                }
                break;
            case FadeOut:
                draw(Alpha(FadeOutPart(front)));
                front.counter += 1.0f;
                if (front.counter >= front.fadeFrames) {
                    front.phase = Done;
                }
                break;
            default:
                break;
        }
    }
    std::erase_if(messages, [](const TextItem& m) { return m.phase == Done; });
}

uint32_t dxWindow::QueueMessage(TextItem item) {
    // Never 0, so a producer can keep 0 for "nothing queued".
    if (++lastMessageHandle_ == 0) {
        ++lastMessageHandle_;
    }
    item.handle = lastMessageHandle_;
    messages.push_back(std::move(item));
    return lastMessageHandle_;
}

bool dxWindow::FadeOutMessage(uint32_t handle) {
    for (TextItem& message : messages) {
        if (message.handle == handle && handle != 0) {
            message.phase = FadeOut;
            return true;
        }
    }
    return false;
}
