/*
 * Runs the menu screens with no device and turns what they do into text and quads that tests can
 * compare. The fixture's constructor fills the global texture and animation managers with entries
 * named after buttons and images; Fresh then makes a new window and context and runs the main menu
 * once to bind the button players. From there each screen call lands in the context's lists, and
 * the fixture's helpers read those lists and the players back as names. The managers are shared by
 * the whole process, so they are reset before and after every test.
 */
#include "tests/ui/ScreenTestSupport.h"

#include <map>

#include "audio/AudioEvents.h"
#include "graphics/Animation.h"
#include "graphics/AnimationInstance.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace ui_testing {

namespace {

const char* const kImages[] = {
    "UI_Main-Menu.png",         "UI_tutorial_screen_1.png",
    "UI_tutorial_screen_2.png", "UI_tutorial_screen_3.png",
    "UI_resolutions_0.png",     "UI_Options-Menu.png",
    "UI_Credits.png",           "UI_Pause.png",
    "UI_continue_menu.png",     "are_you_sure.png",
};

// A texture entry with no device texture, known by its file and its name.
void AddNamedTexture(const std::string& name) {
    // Must come first: the next line copies the entry this call makes under the file name.
    graphics_testing::AddSizedTexture(name, 8, 8);
    gTextureManager.names[name] = gTextureManager.files[name];
}

// The clap on SoundObjectUI gives "clap", but on an object numbered 7 it gives "clap@7". An event
// 42 missing from the table gives "event 42@7".
std::string EventName(soundkit::EventId event, soundkit::GameObjectId object) {
    static const std::map<soundkit::EventId, std::pair<const char*, soundkit::GameObjectId>>
        kNames = {
            {EventMenuHover, {"hover", SoundObjectUI}},
            {EventClap, {"clap", SoundObjectUI}},
            {EventMute, {"mute", SoundObjectGameMusic}},
            {EventUnmute, {"unmute", SoundObjectGameMusic}},
            {EventResume, {"resume", SoundObjectGameMusic}},
        };
    auto it = kNames.find(event);
    std::string name = it == kNames.end() ? "event " + std::to_string(event) : it->second.first;
    // The end check must stay on the left, as it keeps the right side from reading past the map.
    if (it == kNames.end() || it->second.second != object) {
        name += "@" + std::to_string(object);
    }
    return name;
}

}  // namespace

void AddScreenImages() {
    for (const char* image : kImages) {
        AddNamedTexture(image);
    }
}

std::string TextureFileName(int32_t handle) {
    if (handle < 0 || handle >= static_cast<int32_t>(gTextureManager.entries.size())) {
        return "";
    }
    return gTextureManager.entries[static_cast<size_t>(handle)].fileName;
}

void FakeScreenContext::SetResolution(bool w, float wd, float ht) {
    windowed = w;
    width = static_cast<int>(wd);
    height = static_cast<int>(ht);
    log.push_back("size " + std::to_string(width) + "x" + std::to_string(height) +
                  (w ? " window" : " full"));
}

void FakeScreenContext::PostEvent(soundkit::EventId event, soundkit::GameObjectId object) {
    log.push_back(EventName(event, object));
}

int32_t FakeScreenContext::TextureHandle(const char* name) {
    // Noted before the lookup, so the name is recorded whatever the manager answers.
    lookups.push_back(name);
    return gTextureManager.GetHandle(name);
}

void FakeScreenContext::Queue(int32_t textureHandle, QuadRect rect) {
    queue.push_back({TextureFileName(textureHandle), rect});
}

void FakeScreenContext::Bind(AnimationInstance& player, const char* setName) {
    binds.push_back(setName);
    // The real player is bound too; Sequence and Over depend on it.
    player.SetAnimation(setName);
}

void FakeScreenContext::SetClass(ResolutionClass size) {
    // Indexed by the enum's value, so the rows must keep its order and a new class needs its own
    // row.
    static const int kSizes[][2] = {
        {1024, 768}, {1360, 768}, {1680, 1050}, {1920, 1080}, {1280, 1024}};
    width = kSizes[static_cast<int>(size)][0];
    height = kSizes[static_cast<int>(size)][1];
}

ScreenTest::ScreenTest() {
    graphics_testing::ResetGraphicsGlobals();
    for (int i = 0; i < MenuButtons::kCount; ++i) {
        const std::string name = ButtonName(static_cast<MenuButton>(i));
        graphics_testing::AddSizedTexture(name + "_Idle", 8, 8);
        graphics_testing::AddSizedTexture(name + "_Over", 8, 8);
        // For "Menu_Pause" the sequences draw "Menu_Pause_Idle" and "Menu_Pause_Over", so a queued
        // texture tells both the button and its state.
        content.Write("Assets/Animations/" + name + ".txt",
                      name + " 2\nIdle 1 1000 1 8 8 1 1 " + name + "_Idle\nOver 1 1000 1 8 8 1 1 " +
                          name + "_Over\n");
        gAnimationManager.Load("Assets/Animations/" + name + ".txt", name + ".txt");
    }
    AddScreenImages();
    // Nothing is bound yet; a fixture calls Fresh or BindAll before it looks at sequences.
    window = std::make_unique<dxWindow>();
}

ScreenTest::~ScreenTest() {
    // Destroyed by hand because members otherwise outlive this body, and the window would still be
    // there when the managers are reset.
    window.reset();
    graphics_testing::ResetGraphicsGlobals();
}

std::set<std::string> ScreenTest::Over() const {
    std::set<std::string> over;
    for (int i = 0; i < MenuButtons::kCount; ++i) {
        if (Sequence(static_cast<MenuButton>(i)) == "Over") {
            over.insert(ButtonName(static_cast<MenuButton>(i)));
        }
    }
    return over;
}

std::string ScreenTest::Sequence(MenuButton button) const {
    const AnimationInstance* player = window->menuButtons.players[static_cast<int>(button)];
    return player && player->currentSequence ? player->currentSequence->name : "";
}

std::vector<std::string> ScreenTest::QueuedTextures() const {
    std::vector<std::string> names;
    for (const auto& quad : context.queue) {
        names.push_back(quad.texture);
    }
    return names;
}

void ScreenTest::ExpectRects(const std::vector<QuadRect>& rects) const {
    // Stops this helper before it indexes past the shorter list; the calling test carries on.
    ASSERT_EQ(context.queue.size(), rects.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        const QuadRect& got = context.queue[i].rect;
        EXPECT_FLOAT_EQ(got.left, rects[i].left) << i;
        EXPECT_FLOAT_EQ(got.top, rects[i].top) << i;
        EXPECT_FLOAT_EQ(got.right, rects[i].right) << i;
        EXPECT_FLOAT_EQ(got.bottom, rects[i].bottom) << i;
    }
}

void ScreenTest::BindAll() {
    // Off every button, so binding leaves no hover behind.
    context.Point(-100.0f, -100.0f);
    window->MainMenu(context);
    context.Clear();
}

void ScreenTest::Fresh() {
    window = std::make_unique<dxWindow>();
    // Replaced before BindAll, which runs the main menu on it.
    context = FakeScreenContext{};
    BindAll();
}

std::string Look(MenuButton button, bool over) {
    return std::string(ButtonName(button)) + (over ? "_Over" : "_Idle");
}

}  // namespace ui_testing
