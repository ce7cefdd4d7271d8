// The Playing level's start and end of a game, and the minion spawner.
#include "gameplay/Playing.h"

#include <cstdio>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/HealthBar.h"
#include "gameplay/Item.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "gameplay/WaveValuesFile.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "network/NetworkManager.h"
#include "physics/PhysicsComponent.h"
#include "platform/soundkit/SoundKit.h"
#include "ui/Mouse.h"

namespace {

// Starts a game, spawns minions during it and takes everything down at its end. Init first checks
// that the player, window, graphics manager and archetypes are there, and its later unchecked
// casts and uses rest on that. It then starts the music, builds the cursor and HUD, and resets the
// clock and the waves. Minions are queued in pendingSpawns, stamped with the level clock and
// counted by the wave manager. Shutdown empties the enemy, item and pending lists, detaches the
// music callback and deletes the HUD objects.
bool NetworkModeOn() {
    return gEngine && gEngine->network && gEngine->network->mode != NetworkMode::Off;
}

// A null entry fails as well as a missing or wrongly typed one, because dynamic_cast of a null
// pointer gives null.
template <typename Class>
bool HasArchetypeOf(const Vyk::Core::Level& level, const char* name) {
    auto it = level.archetypes.find(name);
    return it != level.archetypes.end() && dynamic_cast<Class*>(it->second) != nullptr;
}

// Takes the pointer by reference so that the member itself becomes null; deleting it again later
// then does nothing.
template <typename Object>
void DeleteAndNull(Object*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

namespace Vyk::Core {

Playing::Playing(const std::string& levelName) {
    name = levelName;
}

// The order of the tests matters: each branch uses pointers that the ones before it have found to
// be set. Only the first thing missing is reported.
bool Playing::HasWhatPlayNeeds() const {
    const char* missing = nullptr;
    auto* player = gEngine ? dynamic_cast<Vyk::Player*>(gEngine->player) : nullptr;
    auto* playerGraphics = GraphicsOf(player);
    if (!gEngine || !gEngine->window || !graphicsManager) {
        missing = "a window and a graphics manager";
    } else if (!player || !player->GetTransform() || !player->GetComponent("physics") ||
               !playerGraphics || !playerGraphics->animation) {
        missing = "a player with transform, animated graphics and physics";
    } else if (!HasArchetypeOf<Vyk::Mouse>(*this, "Mouse")) {
        missing = "the \"Mouse\" archetype";
    } else if (!HasArchetypeOf<Vyk::HealthBar>(*this, "HealthBar")) {
        missing = "the \"HealthBar\" archetype";
    } else if (!HasArchetypeOf<Vyk::Enemy>(*this, "Enemy")) {
        missing = "the \"Enemy\" archetype";
    } else if (!HasArchetypeOf<Vyk::Item>(*this, "Item")) {
        missing = "the \"Item\" archetype";
    }
    if (missing) {
        std::fprintf(stderr, "The Playing level cannot start without %s; back to the menu\n",
                     missing);
        return false;
    }
    return true;
}

void Playing::Init() {
    if (!HasWhatPlayNeeds()) {
        gEngine->nextLevel = LevelIndex::Menu;
        return;
    }
    // The static_cast is enough because HasWhatPlayNeeds has already tested the type with
    // dynamic_cast, and the animation used next was tested there too.
    auto* player = static_cast<Vyk::Player*>(gEngine->player);
    auto* playerGraphics = GraphicsOf(player);
    playerGraphics->animation->Play("Poop", false);

    soundkit::SetState(MusicStateGroup, MusicStatePlaying);
    if (AudioManager* audio = gEngine->audio) {
        // The id is kept so that Shutdown can cancel the callback. The audio manager is handed
        // over as the callback's data, so it has to live until then.
        audio->musicPlayingId =
            soundkit::PostEvent(EventMusicStart, SoundObjectGameMusic, kMusicCallbackFlags,
                                &AudioManager::MusicCallback, audio);
    }

    ReadWaveValues();

    cursor = CreateObject("Mouse");
    if (Vyk::Object::Transform* t = cursor ? cursor->GetTransform() : nullptr) {
        t->xScale = t->yScale = 18.0f;
    }

    const dxWindow& window = *gEngine->window;
    // The sizes are half extents: 540 by 390 around (512, 384) covers x from -28 to 1052 and y
    // from -6 to 774.
    gameOverOverlay = MakeHudObject("Alpha.png", 512.0f, 384.0f, 540.0f, 390.0f);
    // This texture is only the starting one; UpdatePowerUpLook replaces it with the icon of the
    // player's current skin.
    powerUpIcon = MakeHudObject("icon_default.png", 955.0f, 72.0f, 30.0f, 30.0f);
    // Keep this the last graphics component made before the swap; one created in between would go
    // to the back in its place. The health bars are therefore made afterwards.
    hudFrame = MakeHudObject(NetworkModeOn() ? "HUD-Multiplayer.jpg" : "HUD.png",
                             static_cast<float>(window.resolutionWidth) / 2.0f,
                             static_cast<float>(window.resolutionHeight) / 2.0f, 517.0f, 387.25f);
    // The HUD frame, made last, is drawn first: behind everything.
    graphicsManager->SwapFirstLast();

    // The cast relies on the archetype check at the top of Init, which made sure that "HealthBar"
    // holds this type.
    healthBar = static_cast<Vyk::HealthBar*>(CreateObject("HealthBar"));
    healthBar->Init(false);
    if (NetworkModeOn()) {
        remoteHealthBar = static_cast<Vyk::HealthBar*>(CreateObject("HealthBar"));
        remoteHealthBar->Init(true);
    }

    // SpawnMinion stamps its minions with this clock, so spawn times count from the start of the
    // game.
    levelClock.Restart();
    waveManager.Reset();
}

void Playing::ReadWaveValues() {
    const WaveValues v = ReadWaveValuesFile();
    numToSpawn = v.numToSpawn;
    numspawninc = v.numspawninc;
    spawnpercent = v.spawnpercent;
    spawnpercentinc = v.spawnpercentinc;
    timestep = v.timestep;
    timestepdec = v.timestepdec;
    modpercent = v.modpercent;
    maxbig = v.maxbig;
    start = v.start;
    baseinc = v.baseinc;
}

// Builds an object by hand instead of from an archetype, so registration, the live mark and the
// transform are all set here. The caller owns the result; Shutdown deletes the three that Init
// makes.
Vyk::Object::GameObject* Playing::MakeHudObject(const std::string& texture, float x, float y,
                                                float halfWidth, float halfHeight) {
    auto* object = new Vyk::Object::GameObject();
    object->Register();
    object->live = 1;
    Vyk::Graphics::GraphicsComponent* graphics = graphicsManager->CreateComponent(object);
    graphics->textureName = texture;
    auto* t = new Vyk::Object::Transform();
    t->xPosition = x;
    t->yPosition = y;
    t->xScale = halfWidth;
    t->yScale = halfHeight;
    object->components["transform"] = t;
    return object;
}

void Playing::Shutdown() {
    // A dying type-4 enemy queues minions; they go with the pending list.
    std::deque<Vyk::Object::GameObject*> enemies;
    std::vector<Vyk::Object::GameObject*> items;
    if (gEngine) {
        // Swapping the lists into locals leaves the engine's lists empty before the first delete,
        // so nothing a destructor does to them can disturb the loops below.
        enemies.swap(gEngine->enemies);
        items.swap(gEngine->items);
    }
    for (Vyk::Object::GameObject* enemy : enemies) {
        delete enemy;
    }
    for (Vyk::Object::GameObject* item : items) {
        delete item;
    }
    // Drained after the enemies, since their deaths can still add to it. Each minion is popped
    // before its delete and the list is tested again every round, so late additions are taken too.
    while (!pendingSpawns.empty()) {
        Vyk::Object::GameObject* minion = pendingSpawns.back();
        pendingSpawns.pop_back();
        delete minion;
    }

    if (AudioManager* audio = gEngine ? gEngine->audio : nullptr) {
        if (audio->musicPlayingId != soundkit::kInvalidPlayingId) {
            // Cancelled before the counters are cleared, so that the music callback does not count
            // on into the next game. At beat 0 the beat-bound shot patterns stay shut until beat 1
            // arrives.
            soundkit::CancelEventCallback(audio->musicPlayingId);
            audio->musicPlayingId = soundkit::kInvalidPlayingId;
        }
        audio->beatCount = 0;
        audio->barCount = 0;
    }
    soundkit::PostEvent(EventMusicStop, SoundObjectGameMusic);

    waveManager.Reset();

    DeleteAndNull(gameOverOverlay);
    DeleteAndNull(hudFrame);
    DeleteAndNull(cursor);
    DeleteAndNull(healthBar);
    // UpdatePowerUpLook tests this pointer for null before it touches the icon, so it has to be
    // cleared along with the delete.
    DeleteAndNull(powerUpIcon);
    DeleteAndNull(remoteHealthBar);

    levelClock.Restart();
}

void Playing::SpawnMinion(float x, float y, float angle) {
    Vyk::Object::GameObject* made = CreateObject("Enemy");
    // If the clone is not an Enemy the cast gives null, and the object is deleted through its
    // original pointer so it does not leak.
    auto* minion = dynamic_cast<Vyk::Enemy*>(made);
    if (!minion) {
        delete made;
        return;
    }
    minion->SetType(1);
    minion->Spawn(x, y, 25.0f, 25.0f, angle, true);
    minion->SetSpawnTime(levelClock.Elapsed());
    // Counted as it is queued, so the type-1 row holds the live and the
    // pending minions alike; its end takes the count back.
    if (waveManager.types.size() > 1) {
        // Row 1 exists only when the table has at least two rows. Without it nothing is counted,
        // and countedLive is not set here.
        waveManager.types[1].alive += 1;
        minion->countedLive = true;
    }
    // The minion goes into the pending list, not the engine's enemies; while it waits there,
    // Shutdown deletes it from this list.
    pendingSpawns.push_back(minion);
}

}  // namespace Vyk::Core
