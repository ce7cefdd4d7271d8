/*
 * Polls SDL game controllers into four fixed slots, each remembering its open controller and last
 * reading. StartPads must succeed before ReadPad reports anything. A read refreshes SDL, finds or
 * opens the slot's controller, converts its buttons and axes, and advances the packet number if
 * the result differs from the last one. The slots are plain globals with no locking, so calls must
 * not overlap across threads.
 */
#include "platform/Pad.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

struct Slot {
    SDL_GameController* controller = nullptr;
    PadReading last;
};

Slot gSlots[kMaxPads];
bool gStarted = false;

// Compares field by field and leaves out the packet number, which is derived from this result.
bool SameState(const PadState& a, const PadState& b) {
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger &&
           a.rightTrigger == b.rightTrigger && a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY &&
           a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

// Compares instance ids because device indices shift as pads come and go. Without this check two
// slots could open the same controller.
bool HeldByOtherSlot(SDL_JoystickID id, int self) {
    for (int i = 0; i < kMaxPads; ++i) {
        if (i != self && gSlots[i].controller &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gSlots[i].controller)) == id) {
            return true;
        }
    }
    return false;
}

// Keeps the slot's controller open while it stays attached and opens the
// first free one otherwise, so a pad plugged in later is picked up.
SDL_GameController* ControllerFor(int index) {
    Slot& slot = gSlots[index];
    // Only the handle is dropped on a disconnect. The slot's last reading stays, so packet numbers
    // carry on when a pad returns.
    if (slot.controller && !SDL_GameControllerGetAttached(slot.controller)) {
        SDL_GameControllerClose(slot.controller);
        slot.controller = nullptr;
    }
    if (slot.controller) {
        return slot.controller;
    }
    int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device) ||
            HeldByOtherSlot(SDL_JoystickGetDeviceInstanceID(device), index)) {
            continue;
        }
        slot.controller = SDL_GameControllerOpen(device);
        // A device that fails to open leaves the handle null, and the loop tries the next one.
        if (slot.controller) {
            break;
        }
    }
    return slot.controller;
}

PadState ReadState(SDL_GameController* c) {
    struct ButtonBit {
        SDL_GameControllerButton button;
        uint16_t bit;
    };
    static const ButtonBit kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::DpadRight},
        {SDL_CONTROLLER_BUTTON_START, pad::Start},
        {SDL_CONTROLLER_BUTTON_BACK, pad::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, pad::LeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, pad::RightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::RightShoulder},
        {SDL_CONTROLLER_BUTTON_A, pad::A},
        {SDL_CONTROLLER_BUTTON_B, pad::B},
        {SDL_CONTROLLER_BUTTON_X, pad::X},
        {SDL_CONTROLLER_BUTTON_Y, pad::Y},
    };
    PadState s;
    for (const ButtonBit& b : kButtons) {
        if (SDL_GameControllerGetButton(c, b.button)) {
            s.buttons |= b.bit;
        }
    }
    s.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    s.thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    s.thumbLY = FlipStickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    s.thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    s.thumbRY = FlipStickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return s;
}

}  // namespace

bool StartPads() {
    if (gStarted) {
        return true;
    }
    // On failure gStarted stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    // The game reads pads by polling; their events would only fill the queue.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    gStarted = true;
    return true;
}

void StopPads() {
    if (!gStarted) {
        return;
    }
    // Controllers are closed before their subsystem shuts down. Resetting the slot also restarts
    // its packet numbers at 0.
    for (Slot& slot : gSlots) {
        if (slot.controller) {
            SDL_GameControllerClose(slot.controller);
        }
        slot = Slot{};
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gStarted = false;
}

bool ReadPad(int userIndex, PadReading& reading) {
    // Cleared first, so each false return below leaves an all-zero reading.
    reading = PadReading{};
    if (!gStarted || userIndex < 0 || userIndex >= kMaxPads) {
        return false;
    }
    // With controller events ignored, SDL_PumpEvents no longer refreshes
    // the controllers (nor notices new ones): do it here.
    SDL_GameControllerUpdate();
    SDL_GameController* controller = ControllerFor(userIndex);
    if (!controller) {
        return false;
    }
    Slot& slot = gSlots[userIndex];
    PadState state = ReadState(controller);
    // The stored state starts all zero, so an idle pad's first reading keeps packet 0. Pressing
    // one button then gives 1, holding it still gives 1, and releasing it gives 2.
    if (!SameState(state, slot.last.pad)) {
        slot.last.pad = state;
        ++slot.last.packetNumber;
    }
    reading = slot.last;
    return true;
}

int16_t FlipStickAxis(int16_t sdlValue) {
    // Negating -32768 gives 32768, which fits an int but not an int16_t, so it is limited before
    // narrowing.
    int flipped = -static_cast<int>(sdlValue);
    return static_cast<int16_t>(flipped > INT16_MAX ? INT16_MAX : flipped);
}

uint8_t TriggerByte(int16_t sdlValue) {
    if (sdlValue <= 0) {
        return 0;
    }
    // Widened because the product exceeds 16 bits. Division rounds down: 32767 gives 255, 16384
    // gives 127, and anything up to 128 gives 0.
    return static_cast<uint8_t>(static_cast<int>(sdlValue) * 255 / 32767);
}

}  // namespace platform
