// The two asset lists, loaded once by the first present behind a loading
// screen that is redrawn after every file.
#include "content/AssetLists.h"

#include <fstream>
#include <string>

#include "core/Engine.h"
#include "core/Level.h"
#include "graphics/Animation.h"
#include "graphics/GraphicsManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace {

// Names are single words; anything longer than a path can be is not one.
constexpr size_t kMaxName = 1024;

bool ReadName(std::istream& in, std::string& name) {
    return static_cast<bool>(in >> name) && name.size() <= kMaxName;
}

// One message, one whole frame, then the loading quads for the next frame.
void LoadingScreenStep(dxWindow& window, uint32_t start) {
    platform::PumpMessages(platform::PumpMode::One);
    Vyk::Core::Level* level = CurrentLevel();
    if (level && level->graphicsManager) {
        level->graphicsManager->Draw();
    }
    window.uiQueue.emplace_front(nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                                 gTextureManager.GetHandle("Screen_Loading.png"));
    const char* progress = LoadingProgressImage(platform::MillisecondTime() - start);
    window.uiQueue.emplace_front(nullptr, 0.625f, 0.375f, 0.875f, 0.625f,
                                 gTextureManager.GetHandle(progress));
}

}  // namespace

const char* LoadingProgressImage(uint32_t elapsedMs) {
    static const char* kImages[] = {"Load1.png", "Load2.png", "Load3.png", "Load4.png"};
    const double seconds = static_cast<double>(elapsedMs) * 0.001;
    const int whole = static_cast<int>(seconds);
    const int k = static_cast<int>(whole * 1.5) % 8;
    return kImages[k / 2];
}

int dxWindow::LoadTextureList(const std::string& listName) {
    std::ifstream in;
    if (!platform::OpenContentFile("Assets/" + listName, in)) {
        return 0;
    }
    platform::RaiseTimerResolution();
    const uint32_t start = platform::MillisecondTime();
    std::string name;
    while (ReadName(in, name)) {
        if (gTextureManager.Load("Assets/Art/" + name, name, true) == 0) {
            if (const Texture* texture = gTextureManager.GetByName(name)) {
                lastListedTexture = texture->texture;
                namedTextures[name] = lastListedTexture;
            }
        }
        LoadingScreenStep(*this, start);
    }
    return 0;
}

void dxWindow::LoadAnimationList(const std::string& listName) {
    std::ifstream in;
    if (!platform::OpenContentFile("Assets/" + listName, in)) {
        return;
    }
    int count = 0;
    in >> count;
    platform::RaiseTimerResolution();
    const uint32_t start = platform::MillisecondTime();
    if (!in || count <= 0) {
        return;
    }
    // A list with fewer names than its count stops at its end.
    std::string name;
    for (int i = 0; i < count && ReadName(in, name); ++i) {
        gAnimationManager.Load("Assets/Animations/" + name, name);
        LoadingScreenStep(*this, start);
    }
}
