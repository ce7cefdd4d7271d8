// Any bytes as any content file the game reads: every reader takes the same
// input in turn, since a file of one kind is often a fine start for another
// (an archetype's "data" is a data-object file's shape). None may crash,
// hang or read past it, and what they load must hold together.
//
// Readers, and the path each finds the input at:
//   archetype              Assets/Objects/fuzz.xml
//   level load, init       Assets/Levels/loadfuzz.xml, initfuzz.xml (the
//                          level's own archetypes) and initfuzzgame.xml (a
//                          level holding every archetype of the game)
//   data object, input     Assets/Fuzz/input.xml
//   archetype
//   texture, animation     Assets/Fuzz/input.xml as the lists
//   lists
//   animation set          Assets/Fuzz/input.xml
//   wave values, effect    the bytes themselves
// The input is written once, to Assets/Fuzz/input.xml; the other paths are
// links to it. The game's Assets/Objects, Levels and Animations are copied
// beside it, so the files an input names are there to load. No texture
// loads (there is no device): every lookup falls back to "DefaultResource",
// here a 256 x 128 picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "content/ArchetypeFile.h"
#include "content/DataObjectFile.h"
#include "core/DataSet.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"
#include "gameplay/WaveValuesFile.h"
#include "graphics/Animation.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "platform/gl/EffectFile.h"
#include "tests/support/FuzzRequire.h"
#include "tests/support/FuzzTally.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using Vyk::Core::Level;

constexpr const char* kInput = "Assets/Fuzz/input.xml";
constexpr const char* kInputNoExtension = "Assets/Fuzz/input";
constexpr const char* kInputAsList = "Fuzz/input.xml";  // lists are under Assets/

class Content {
public:
    Content() {
        for (const char* folder : {"Assets/Objects", "Assets/Levels", "Assets/Animations"}) {
            scratch.CopyFromRepository(folder);
        }
        const fs::path root = scratch.Root();
        // A level that loads every archetype file of the game.
        std::string load = "<level><physics/><input/><graphics/><object>";
        for (const auto& entry : fs::directory_iterator(root / "Assets/Objects")) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml") {
                load += "<archetype file=\"" + entry.path().stem().string() + "\"/>";
            }
        }
        scratch.Write("Assets/Levels/loadfuzzgame.xml", load + "</object></level>");
        scratch.Write(kInput, "");
        for (const char* link : {"Assets/Objects/fuzz.xml", "Assets/Levels/loadfuzz.xml",
                                 "Assets/Levels/initfuzz.xml", "Assets/Levels/initfuzzgame.xml"}) {
            fs::create_symlink(root / kInput, root / link);
        }

        AddDefaultTexture();
        game = NewLevel(LevelIndex::Playing, "fuzzgame");
        game->Load();
        FUZZ_REQUIRE(!game->archetypes.empty());
        loaded = NewLevel(LevelIndex::Menu, "fuzz");
        archetypes = NewLevel(LevelIndex::Intro, "fuzzarchetypes");
        test.engine.currentLevel = LevelIndex::Intro;
        test.CurrentWithManagers();
    }

    void Write(std::string_view bytes) {
        std::ofstream out(scratch.Root() / kInput, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void Current(Level* level) {
        for (int i = 0; i < 3; ++i) {
            if (test.engine.levels[i] == level) {
                test.engine.currentLevel = test.engine.nextLevel = i;
            }
        }
    }

    static void DeleteInstances(Level& level) {
        while (!level.objects.empty()) {
            Vyk::Object::GameObject* object = level.objects.front();
            level.objects.erase(level.objects.begin());
            delete object;
        }
        gEngine->player = nullptr;
    }

    testing_support::ScratchContent scratch;
    testing_support::TestEngine test;
    Level* game = nullptr;        // every archetype of the game, loaded once
    Level* loaded = nullptr;      // loaded from the input, every time
    Level* archetypes = nullptr;  // managers for the input read as an archetype

private:
    Level* NewLevel(int index, const char* name) {
        auto* level = new Level();
        level->name = name;
        test.SetLevel(index, level);
        test.engine.currentLevel = test.engine.nextLevel = index;
        return level;
    }

    static void AddDefaultTexture() {
        ResourceEntry<Texture> entry;
        entry.loaded = true;
        entry.referenceCount = 1;
        entry.keep = true;
        entry.fileName = "default texture";
        entry.names.push_back(kDefaultResource);
        entry.resource = std::make_unique<Texture>();
        entry.resource->width = 256;
        entry.resource->height = 128;
        gTextureManager.names[kDefaultResource] = static_cast<int>(gTextureManager.entries.size());
        gTextureManager.files[entry.fileName] = static_cast<int>(gTextureManager.entries.size());
        gTextureManager.entries.push_back(std::move(entry));
    }
};

Content& TheContent() {
    static Content content;
    return content;
}

void ReadAsArchetype(Content& c) {
    c.Current(c.archetypes);
    if (LoadArchetype("fuzz", c.archetypes)) {
        fuzz::Reached("archetype loaded");
    }
    for (auto& [name, archetype] : c.archetypes->archetypes) {
        delete archetype;
    }
    c.archetypes->archetypes.clear();
    c.archetypes->inputManager->behaviours.clear();
}

void ReadAsLevel(Content& c) {
    Level& level = *c.loaded;
    c.Current(&level);
    level.Load();
    if (level.physicsManager || level.inputManager || level.graphicsManager) {
        fuzz::Reached("level systems made");
    }
    level.LoadInstances();
    Content::DeleteInstances(level);
    level.Unload();

    c.Current(c.game);
    c.game->LoadInstances();
    if (!c.game->objects.empty()) {
        fuzz::Reached("instance made");
    }
    Content::DeleteInstances(*c.game);
}

void ReadAsDataAndBindings() {
    DataSet data;
    LoadDataFile(&data, kInputNoExtension);
    if (!data.ints.empty() || !data.floats.empty() || !data.strings.empty()) {
        fuzz::Reached("data entry read");
    }
    Vyk::Input::InputComponent input;
    Vyk::Input::InputComponent::LoadInputArchetype(&input, kInputNoExtension);
    for (const InputBinding& binding : input.bindings) {
        FUZZ_REQUIRE(binding.code == InputCode::Unset ||
                     (binding.code >= 0 && binding.code < InputCode::TableSize));
        fuzz::Reached("binding read");
    }
}

// With a level without a graphics manager current, the loading screen only
// queues its pictures: one pair of them per file named.
void ReadAsLists(Content& c) {
    c.Current(c.loaded);  // emptied by its Unload
    dxWindow& window = *gEngine->window;
    window.LoadTextureList(kInputAsList);
    if (!window.uiQueue.empty()) {
        fuzz::Reached("texture list read");
    }
    window.uiQueue.clear();
    window.LoadAnimationList(kInputAsList);
    if (!window.uiQueue.empty()) {
        fuzz::Reached("animation list read");
    }
    window.uiQueue.clear();
    window.namedTextures.clear();
    gAnimationManager.ClearAll();
}

void ReadAsAnimationSet() {
    Animation set;
    if (set.Load(kInput) != 0) {
        FUZZ_REQUIRE(set.sequences.empty());
        return;
    }
    fuzz::Reached("animation set loaded");
    FUZZ_REQUIRE(set.sequences.count(set.GetDefaultSequenceName()) == 1);
    for (const auto& [name, s] : set.sequences) {
        FUZZ_REQUIRE(s.name == name && s.frameCount > 0 && s.framesPerRow > 0 &&
                     s.textureCount > 0 && s.frames.size() == s.frameCount &&
                     s.msPerFrame == s.duration / s.frameCount);
    }
    FUZZ_REQUIRE(set.FindSequence("no such sequence") == &set.sequences.begin()->second);
}

void ReadAsEffect(const std::string& text) {
    gl::EffectSource effect;
    std::string error;
    if (!gl::ParseEffect(text, effect, error)) {
        FUZZ_REQUIRE(!error.empty());
        return;
    }
    fuzz::Reached("effect read");
    FUZZ_REQUIRE(!effect.techniques.empty());
    for (const gl::EffectTechniqueSource& technique : effect.techniques) {
        FUZZ_REQUIRE(!technique.passes.empty());
        for (const gl::EffectPassSource& pass : technique.passes) {
            FUZZ_REQUIRE(!pass.vertex.empty() && !pass.fragment.empty());
            const gl::SpecialisedValues values(pass.specialised.size(), 1);
            FUZZ_REQUIRE(!gl::VertexShaderText(pass, values).empty());
            FUZZ_REQUIRE(!gl::FragmentShaderText(pass).empty());
            (void)gl::DeclaredUniforms(pass.vertex);
            (void)gl::DeclaredUniforms(pass.fragment);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Declare({"archetype loaded", "level systems made", "instance made", "data entry read",
                   "binding read", "texture list read", "animation list read",
                   "animation set loaded", "wave values read", "effect read"});
    Content& c = TheContent();
    fuzz::Input();
    const std::string text(reinterpret_cast<const char*>(data), size);
    c.Write(text);
    ReadAsArchetype(c);
    ReadAsLevel(c);
    ReadAsDataAndBindings();
    ReadAsLists(c);
    ReadAsAnimationSet();
    if (ParseWaveValues(text)) {
        fuzz::Reached("wave values read");
    }
    ReadAsEffect(text);
    return 0;
}
