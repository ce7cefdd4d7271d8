// The wave state machine: announce, show the banners, set the wave up,
// spawn until the budget is spent and the arena is empty.
#include "gameplay/WaveManager.h"

#include <climits>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "gameplay/Player.h"
#include "graphics/TextItem.h"
#include "graphics/dxWindow.h"
#include "platform/soundkit/SoundKit.h"

namespace {

constexpr float kBannerFadeFrames = 45.0f;
constexpr float kHeldUntilFaded = -1.0f;
// Both times count from the clock restart in AnnounceWave.
constexpr int kFirstBannerFadeMs = 2500;
constexpr int kSecondBannerMs = 4500;
constexpr int kLastWave = 26;

struct BannerRects {
    int width, height;
    platform::Rect large, small;
};
// At these resolutions the banners take their own places; elsewhere (1024 x
// 768 included) both use the design rectangle.
constexpr platform::Rect kDesignRect{330, 530, 830, 330};
constexpr BannerRects kBannerRects[] = {
    {1360, 768, {330, 530, 830, 330}, {940, 20, 1140, 120}},
    {1680, 1050, {380, 700, 880, 500}, {1260, 35, 1460, 135}},
    {1920, 1080, {430, 730, 930, 530}, {1410, 50, 1610, 150}},
};

platform::Rect BannerRect(const dxWindow& window, bool large) {
    for (const BannerRects& r : kBannerRects) {
        if (window.resolutionWidth == r.width && window.resolutionHeight == r.height) {
            return large ? r.large : r.small;
        }
    }
    return kDesignRect;
}

void SetPlayerRegen(float perStep) {
    if (auto* player = gEngine ? dynamic_cast<Vyk::Player*>(gEngine->player) : nullptr) {
        player->regenPerStep = perStep;
    }
}

// Without audio the beat is 0, an even number, so a pending banner cue is kept and not posted.
int Beat() {
    return gEngine && gEngine->audio ? gEngine->audio->beatCount.load() : 0;
}

// base x 1.2 in single precision, held at INT_MAX once it gets there.
int Grow(int value) {
    // The test comes before the cast because converting a float beyond the int range is undefined.
    // The limit is 2 to the power 31, since a float cannot hold INT_MAX exactly. A base of 1000
    // grows to 1200, then 1440.
    const float grown = static_cast<float>(value) * 1.2f;
    if (grown >= 2147483648.0f) {
        return INT_MAX;
    }
    return static_cast<int>(grown);
}

}  // namespace

// A row's position must equal its type, because the type number is used as the index. Row 0 only
// fills the place of type 0, which SpawnEnemy reads as a request for a weighted pick. patterns and
// specialCounts run in parallel, both indexed by patternIndex.
WaveManager::WaveManager()
    : types{
          // alive, base, remaining, maxAlive, cost, weight, type, rangeX, rangeY
          {0, 500, 500, 0, -1, 0.0f, 0, 0, 0},
          {0, 50000, 500, 100, 350, 0.9f, 1, 940, 600},
          {0, 20, 20, 3, 500, 0.8f, 2, 940, 600},
          {0, 100, 100, 10, 1000, 0.8f, 3, 940, 600},
          {0, 20, 20, 5, 7500, 0.75f, 4, 940, 600},
          {0, 10, 10, 1, 6000, 0.75f, 5, 830, 450},
          {0, 25, 25, 5, 7500, 0.7f, 6, 940, 600},
      },
      patterns{1, 3, 7, 4, 3, 1, 7, 4},
      specialCounts{20, 15, 5, 5, 20, 30, 20, 7},
      names{"Alacrity ",    "Benediction ", "Coercion ",  "Discord ",     "Effervescence ",
            "Flection ",    "Guile ",       "Halcyon ",   "Imminence ",   "Judicious ",
            "Karma ",       "Leonine ",     "Mellifluous ", "Nonpareil ", "Obviate ",
            "Palatial ",    "Quiescence ",  "Raptorial ", "Sonorous ",    "Tenacious ",
            "Undulation ",  "Vivify ",      "Wieldless ", "Xeransis ",    "Yare ",
            "Zenith "} {}

// Starts in WaveCleared with wave 0, so the first Update announces the first wave and
// StartNextWave then makes it wave 1.
void WaveManager::Reset() {
    const int remainingAtStart[] = {500, 10, 50, 10, 10, 25};
    for (size_t t = 1; t < types.size() && t <= 6; ++t) {
        types[t].remaining = remainingAtStart[t - 1];
    }
    // Every game counts its live enemies from nothing.
    for (EnemyTypeEntry& row : types) {
        row.alive = 0;
    }
    state = WaveState::WaveCleared;
    special = 0;
    // StartNextWave adds one before it reads the pattern, so the first special wave uses entry 0.
    patternIndex = -1;
    specialBudget = 0;
    base = 1000;
    budget = 1000;
    unlockedTypes = 2;
    spawnCount = 0.98f;
    wave = 0;
    unlockCounter = 0;
    fadePending = true;
    specialCounts = {20, 15, 5, 5, 20, 30, 20, 10};
    bannerCuePending = false;
    bannerHandle = 0;
}

// Called before StartNextWave raises the counter: the first wave is announced while wave is 0 and
// reads "Alacrity ", the 26th while it is 25 and reads "Zenith ". A value of 26 would give
// "Alacrity I".
std::string WaveManager::BannerText() const {
    std::string text = names[static_cast<size_t>(wave % 26)];
    if (wave >= 26) {
        text.append(static_cast<size_t>(wave / 26), 'I');
    }
    return text;
}

// Runs one state per call, so a state set here takes effect on the next running frame. The resume
// undoes the PauseClock made while the game was paused.
void WaveManager::Update() {
    if (clock.paused) {
        clock.Resume();
    }
    // One beat reading for the whole step.
    const int beat = Beat();
    switch (state) {
        case WaveState::WaveCleared:
            AnnounceWave();
            break;
        case WaveState::Banner:
            ShowBanners();
            break;
        case WaveState::NextWave:
            StartNextWave();
            break;
        case WaveState::Spawning:
            // The extra group belongs to normal waves. It comes before SpawnWave so that its
            // enemies are already listed when SpawnWave checks whether the arena is empty.
            if (special == 0) {
                SpawnGroup();
            }
            SpawnWave(false);
            break;
        default:  // Won: the continue screen decides
            break;
    }
    if (bannerCuePending && beat % 2 != 0) {
        soundkit::PostEvent(EventWaveBanner, SoundObjectKoto);
        bannerCuePending = false;
    }
}

// Overwrites bannerHandle, so an earlier banner has to be faded out before the next is queued.
// Without a window nothing is queued and the old handle stays.
void WaveManager::QueueBanner(bool large) {
    if (!gEngine || !gEngine->window) {
        return;
    }
    dxWindow& window = *gEngine->window;
    bannerHandle = window.QueueMessage(TextItem(BannerText(), kBannerFadeFrames, kHeldUntilFaded,
                                                BannerRect(window, large), large));
}

void WaveManager::AnnounceWave() {
    if (wave % 26 == 0 && reweightArmed) {
        Reweight();
    }
    QueueBanner(true);
    bannerCuePending = true;
    // The faster regeneration lasts for the banner phase; ShowBanners sets it to 0.01 when the
    // second banner is queued.
    SetPlayerRegen(0.4f);
    state = WaveState::Banner;
    clock.Restart();
}

// Called each frame of the banner phase: nothing happens before 2500 ms, the large banner is faded
// once after that, and at 4500 ms the small one is queued and the wave may start.
void WaveManager::ShowBanners() {
    const int t = clock.Elapsed();
    if (t < kFirstBannerFadeMs) {
        return;
    }
    dxWindow* window = gEngine ? gEngine->window : nullptr;
    // A frame that jumps past the whole fade window still fades the first
    // banner: held, it would block every message behind it.
    if (fadePending) {
        if (window) {
            window->FadeOutMessage(bannerHandle);
        }
        fadePending = false;
    }
    if (t < kSecondBannerMs) {
        return;
    }
    QueueBanner(false);
    bannerCuePending = true;
    SetPlayerRegen(0.01f);
    state = WaveState::NextWave;
    fadePending = true;
    soundkit::SetState(MusicStateGroup, MusicStatePlaying);
}

// Sets up budget, unlocks and pattern, then makes the opening spawns. base grows on special waves
// too, though their budget comes from specialBudget: 5000 on wave 3, 10000 on wave 6.
void WaveManager::StartNextWave() {
    base = Grow(base);
    wave += 1;
    budget = base;

    // The counter reaches 4 on wave 4, so wave 5 unlocks type 3 and sets it back to 0; waves 10,
    // 15 and 20 unlock the next ones.
    if (unlockCounter > 3 && unlockedTypes < 6) {
        unlockedTypes += 1;
        unlockCounter = 0;
    } else {
        unlockCounter += 1;
    }

    if (wave % 3 == 0) {
        patternIndex = (patternIndex + 1) % 8;
        specialBudget += 5000;
        budget = specialBudget;
        special = patterns[static_cast<size_t>(patternIndex)];
    } else {
        special = 0;
    }

    // The fraction rounds up: 0.98 makes one forced call, and 1.18 on the second wave makes two.
    // On a special wave each call can spawn a whole specialCounts entry.
    for (int calls = 0; spawnCount > static_cast<float>(calls); ++calls) {
        SpawnWave(true);
    }
    // Refilled after the opening spawns, so those do not use up the new wave's allowance.
    for (size_t t = 1; t < types.size(); ++t) {
        types[t].remaining = types[t].base;
    }
    spawnCount += spawnCountStep;
    state = WaveState::Spawning;
}

// A wave ends only when its budget is spent and the enemy list is empty; an enemy still playing
// its death animation is in that list and holds the wave open.
void WaveManager::EndWaveIfCleared() {
    if (!gEngine || !gEngine->enemies.empty() || budget > 0) {
        return;
    }
    if (gEngine->window) {
        gEngine->window->FadeOutMessage(bannerHandle);
    }
    if (wave == kLastWave) {
        state = WaveState::Won;
        // Playing::Update tests for Paused after RunFrame, so the continue menu can open in this
        // same frame.
        gEngine->gameState = GameState::Paused;
    } else {
        state = WaveState::WaveCleared;
    }
    soundkit::SetState(MusicStateGroup, MusicStateWaveClear);
}

void WaveManager::Reweight() {
    const float weightScale[] = {0.25f, 1.0f, 1.0f, 1.0f, 1.0f};
    const float weightAdd[] = {0.0f, 0.1f, 0.1f, 0.2f, 0.15f};
    const float baseScale[] = {0.5f, 2.0f, 30.0f, 25.0f, 20.0f};
    // The tables hold values for types 1 to 5, hence t - 1; type 6 keeps its row. For type 1 a
    // weight of 0.9 becomes 0.225 and a base of 50000 becomes 25000.
    for (size_t t = 1; t <= 5 && t < types.size(); ++t) {
        EnemyTypeEntry& row = types[t];
        row.weight = row.weight * weightScale[t - 1] + weightAdd[t - 1];
        row.base = static_cast<int>(static_cast<float>(row.base) * baseScale[t - 1]);
        row.remaining *= row.base;
    }
    specialCounts = {50, 50, 25, 10, 50, 100, 50, 10};
    reweightArmed = false;
}
